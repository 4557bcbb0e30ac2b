/*
 * Decodes PNG and JPEG bytes held in memory into top-down RGBA, eight bits per channel.
 * decodeImage picks a decoder from the leading bytes. Each decoder first resets the output. It
 * keeps the library objects in a state struct in its own frame, so that struct's destructor frees
 * them however decoding ends. The setjmp-guarded work runs in a separate function. Both decoders
 * refuse dimensions outside 1..kMaxImageSide before any pixel buffer is allocated. On failure the
 * output is cleared again, so callers never see a half-filled image.
 */
#include "framework/textures/ImageDecoder.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

namespace cocos2d {

namespace {

// The error string is optional. With null, callers learn only the false result.
void setError(std::string* error, const char* text) {
    if (error) *error = text;
}

// Both sides must be within 1..kMaxImageSide. The largest buffer this allows is 8192 * 8192 * 4 =
// 268,435,456 bytes.
bool sizeAllowed(uint32_t w, uint32_t h) { return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide; }

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

// libpng's read callback. It checks the request against the bytes left before copying. offset
// never exceeds size, so the subtraction cannot wrap. Example: size 100, offset 90, a 16-byte
// request calls png_error, which longjmps to the setjmp in decodePngInto.
void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > src->size - src->offset) png_error(png, "truncated PNG");
    std::memcpy(out, src->data + src->offset, length);
    src->offset += length;
}

// Warnings are discarded, and decoding carries on.
void pngWarning(png_structp, png_const_charp) {}

// Everything that must survive a longjmp out of libpng lives here, outside the setjmp frame.
struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
    // Frees info only when it was created. This runs both on a normal return and after a longjmp,
    // because PngState lives in the caller's frame.
    ~PngState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

bool decodePngInto(PngState& st, PngSource& src, DecodedImage& out, std::string* error) {
    // A libpng error jumps back here and returns nonzero. The function then reports a corrupt
    // file.
    if (setjmp(png_jmpbuf(st.png))) {
        setError(error, "corrupt PNG");
        return false;
    }
    png_set_read_fn(st.png, &src, pngRead);
    // Makes libpng reject over-size headers itself, inside png_read_info. The check below still
    // catches zero sizes.
    png_set_user_limits(st.png, kMaxImageSide, kMaxImageSide);
    png_read_info(st.png, st.info);
    const png_uint_32 w = png_get_image_width(st.png, st.info);
    const png_uint_32 h = png_get_image_height(st.png, st.info);
    if (!sizeAllowed(w, h)) {
        setError(error, "PNG dimensions out of range");
        return false;
    }
    const int colorType = png_get_color_type(st.png, st.info);
    const int bitDepth = png_get_bit_depth(st.png, st.info);
    // Taken from the original colour type and tRNS chunk. After the transforms below, every image
    // has four channels, so this is the only record of real transparency.
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(st.png, st.info, PNG_INFO_tRNS);
    // These transforms bring every input to 8-bit RGBA. Example: 8-bit gray gains RGB through
    // gray_to_rgb, then a 0xFF alpha through the filler.
    if (bitDepth == 16) png_set_strip_16(st.png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(st.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(st.png);
    if (png_get_valid(st.png, st.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(st.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(st.png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(st.png, st.info, PNG_INFO_tRNS))
        png_set_filler(st.png, 0xFF, PNG_FILLER_AFTER);
    // Lets png_read_image deliver all interlace passes into the same row pointers.
    png_set_interlace_handling(st.png);
    png_read_update_info(st.png, st.info);
    // After the update, a row must be exactly four bytes per pixel, e.g. 400 bytes when w is 100.
    // Any layout the transforms did not reach is refused before libpng writes into a buffer sized
    // for four.
    if (png_get_rowbytes(st.png, st.info) != static_cast<size_t>(w) * 4) {
        setError(error, "unsupported PNG layout");
        return false;
    }
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    st.rows.resize(h);
    // The row pointers aim straight into the output, first row at the top, so libpng writes the
    // final pixels with no extra copy.
    for (png_uint_32 y = 0; y < h; ++y) st.rows[y] = out.rgba.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(st.png, st.rows.data());
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.hasAlpha = hasAlpha;
    return true;
}

// mgr must stay the first member. jpegFail casts the library's err pointer back to JpegError to
// reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which ends the process. Errors return to the setjmp in
// decodeJpegInto instead.
void jpegFail(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegMessage(j_common_ptr) {}

struct JpegState {
    jpeg_decompress_struct info{};
    JpegError err{};
    std::vector<uint8_t> row;  // outside the setjmp frame, so a longjmp cannot skip its destructor
    // Lets the destructor call jpeg_destroy_decompress only after jpeg_create_decompress has run.
    bool created = false;
    ~JpegState() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

bool decodeJpegInto(JpegState& st, const uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    // The error manager is installed before create, because create can itself report errors
    // through it.
    st.info.err = jpeg_std_error(&st.err.mgr);
    st.err.mgr.error_exit = jpegFail;
    st.err.mgr.output_message = jpegMessage;
    if (setjmp(st.err.jump)) {
        setError(error, "corrupt JPEG");
        return false;
    }
    jpeg_create_decompress(&st.info);
    st.created = true;
    // The library reads the caller's buffer in place. The const_cast only satisfies its non-const
    // parameter.
    jpeg_mem_src(&st.info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&st.info, TRUE) != JPEG_HEADER_OK) {
        setError(error, "corrupt JPEG");
        return false;
    }
    // Refuses header dimensions before jpeg_start_decompress allocates anything for the image.
    if (!sizeAllowed(st.info.image_width, st.info.image_height)) {
        setError(error, "JPEG dimensions out of range");
        return false;
    }
    st.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&st.info);
    const uint32_t w = st.info.output_width, h = st.info.output_height;
    // Checks what decompression will actually produce: three components per pixel, at an allowed
    // size.
    if (st.info.output_components != 3 || !sizeAllowed(w, h)) {
        setError(error, "unsupported JPEG layout");
        return false;
    }
    // Filled with 255 so every alpha byte stays opaque. The loop writes only three of each four
    // bytes. Rows never read keep this fill.
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    std::vector<uint8_t>& row = st.row;
    row.assign(static_cast<size_t>(w) * 3, 0);
    while (st.info.output_scanline < h) {
        const uint32_t y = st.info.output_scanline;
        JSAMPROW rowPtr = row.data();
        if (jpeg_read_scanlines(&st.info, &rowPtr, 1) != 1) break;
        uint8_t* dst = out.rgba.data() + static_cast<size_t>(y) * w * 4;
        for (uint32_t x = 0; x < w; ++x) {
            // Example: pixel 2 takes source bytes 6..8 into destination bytes 8..10, and byte 11
            // keeps its 255 alpha.
            dst[x * 4] = row[x * 3];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
        }
    }
    jpeg_finish_decompress(&st.info);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    // JPEG has no alpha, so no premultiplication is needed.
    out.hasAlpha = false;
    return true;
}

}  // namespace

// Null or too-short data gives Unknown. Only the leading bytes are compared against each format's
// signature.
ImageFormat detectImageFormat(const uint8_t* data, size_t size) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data && size >= 8 && std::memcmp(data, png, 8) == 0) return ImageFormat::Png;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

// Rounds colour * alpha / 255 to nearest. Example: colour 200, alpha 128 gives (25600 + 127) / 255
// = 100. Alpha 0 zeroes the colour, fully opaque pixels are skipped, and a trailing partial pixel
// is left alone.
void premultiplyAlpha(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}

bool decodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    out = DecodedImage{};
    if (detectImageFormat(data, size) != ImageFormat::Png) {
        setError(error, "not a PNG");
        return false;
    }
    PngState st;
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, pngWarning);
    // These two failures return false without setting an error text.
    if (!st.png) return false;
    st.info = png_create_info_struct(st.png);
    if (!st.info) return false;
    // Reading starts at offset 0, so libpng checks the signature bytes itself.
    PngSource src{data, size, 0};
    if (!decodePngInto(st, src, out, error)) {
        out = DecodedImage{};
        return false;
    }
    // Images with no alpha or tRNS are opaque throughout, so the pass is skipped.
    if (out.hasAlpha) premultiplyAlpha(out.rgba);
    return true;
}

bool decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    out = DecodedImage{};
    if (detectImageFormat(data, size) != ImageFormat::Jpeg) {
        setError(error, "not a JPEG");
        return false;
    }
    // Kept in this frame so its destructor still runs after decodeJpegInto leaves by longjmp.
    JpegState st;
    if (!decodeJpegInto(st, data, size, out, error)) {
        out = DecodedImage{};
        return false;
    }
    return true;
}

// Only the bytes decide the format. The chosen decoder checks the signature again and resets out
// itself.
bool decodeImage(const uint8_t* data, size_t size, DecodedImage& out, std::string* error) {
    switch (detectImageFormat(data, size)) {
    case ImageFormat::Png: return decodePng(data, size, out, error);
    case ImageFormat::Jpeg: return decodeJpeg(data, size, out, error);
    default:
        out = DecodedImage{};
        setError(error, "unknown image format");
        return false;
    }
}

}  // namespace cocos2d
