// Sound files come from the archive or from loose files that anyone may replace: the reader must never look past
// the image, and what it hands to OpenAL must lie inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const std::optional<WavLayout> layout = parseWavLayout(data, size)) {
    if (layout->dataOffset > size || layout->dataSize > size - layout->dataOffset) std::abort();
  }
  if (const std::optional<WavPcm16> pcm = readWavPcm16(data, size)) {
    if (pcm->samples < data || pcm->samples + pcm->size > data + size) std::abort();
    if (pcm->channels < 1 || pcm->channels > 2 || pcm->size % (2u * pcm->channels) != 0) std::abort();
    // Touch every byte OpenAL would copy, so a bad range shows up under the address sanitizer.
    volatile unsigned sum = 0;
    for (size_t i = 0; i < pcm->size; ++i) sum = sum + pcm->samples[i];
  }
  return 0;
}
