#pragma once
#include <cstddef>

// Size of the caller's buffer that formatString fills.
inline constexpr std::size_t kFormatStringSize = 400;

// printf-style formatting into a caller's buffer of kFormatStringSize bytes: at most 399 characters and a
// terminating zero, never past the end. Only for formats written in the program itself.
void formatString(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats a text that comes from configuration and carries up to two "%s" placeholders: the first "%s" becomes
// first, the second becomes second, "%%" becomes "%", and every other '%' (a third "%s", "%n", "%d"...) stays
// as it is written. The result goes into a buffer of size bytes, always terminated, cut when it does not fit.
// A translated text therefore can never make the program read arguments that do not exist.
void formatTwoStrings(char* buffer, std::size_t size, const char* format, const char* first, const char* second);

// The same for a text with one "%d" placeholder: the first "%d" becomes number in decimal, "%%" becomes "%",
// every other '%' stays as it is written.
void formatOneNumber(char* buffer, std::size_t size, const char* format, int number);
