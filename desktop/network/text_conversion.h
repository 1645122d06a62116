#pragma once
// Text conversions shared by several modules: a string into NUL-terminated text of at
// most 255 bytes (UTF-8 on Linux; bytes that are not valid UTF-8 become "?", and a
// character is never cut at the limit). Each call works in its own buffer. Any thread.
#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t kConvertedTextMax = 255;

// Writes the text into buffer (at least 256 bytes) with a terminating NUL.
void NSStringToC(std::string_view text, char* buffer);
// The converted text.
std::string convertedText(std::string_view text);

// Formats the text and keeps its converted bytes in this thread's outCHARX, with their
// count in length; prints nothing.
void show(const char* format, ...) __attribute__((format(printf, 1, 2)));
extern thread_local char outCHARX[256];
extern thread_local int length;

// Copies a length-prefixed text (first byte the length) into buffer (at least 256 bytes)
// with a terminating NUL; returns the position of that NUL.
char* PtoCstr2(const unsigned char* text, char* buffer);
