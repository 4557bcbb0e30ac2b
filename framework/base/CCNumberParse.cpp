/*
 * Number parsing and printf-style formatting pinned to the "C" locale. Parsing passes a shared C
 * locale object to strtod_l. Formatting switches the calling thread to that locale with uselocale
 * and restores the previous one when done.
 */
#include "framework/base/CCNumberParse.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace cocos2d {

namespace {
locale_t cLocale()
{
    // Built once on first call and kept for the rest of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return locale;
}

// Switches the calling thread to the C locale for its lifetime.
class ScopedCLocale {
public:
    ScopedCLocale() : m_previous(uselocale(cLocale())) {}
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;
    ~ScopedCLocale() { uselocale(m_previous); }

private:
    locale_t m_previous;
};
}  // namespace

double ccAtof(const char* text)
{
    if (!text) return 0.0;
    return strtod_l(text, nullptr, cLocale());
}

std::string ccFormatV(const char* format, va_list args)
{
    if (!format) return std::string();
    ScopedCLocale cLocaleScope;
    va_list copy;
    // The first vsnprintf consumes its list, so it works on a copy and the original args stay
    // usable for the second pass.
    va_copy(copy, args);
    char small[256];
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) return std::string();
    if ((size_t)needed < sizeof small) return std::string(small, (size_t)needed);
    // needed excludes the terminator: for 300 characters the buffer is 301 bytes, then trimmed to
    // 300.
    std::string result((size_t)needed + 1, '\0');
    std::vsnprintf(result.data(), result.size(), format, args);
    result.resize((size_t)needed);
    return result;
}

std::string ccFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = ccFormatV(format, args);
    va_end(args);
    return result;
}

}  // namespace cocos2d
