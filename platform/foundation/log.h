#pragma once
// Diagnostics: lines on standard output exactly as the texts are given, and the beep.
// Any thread. Tests capture what was written with LogCapture.
#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

// Writes text to standard output as it stands (no newline is added).
void logText(std::string_view text);
// printf-style logText.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void vlogf(const char* format, va_list args);
// Standard error, as logText and logf do for standard output (captured alike).
void logErrorText(std::string_view text);
void logErrorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line: the formatted text and a newline.
void NSLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The system alert sound. Counts beeps so tests can see them.
void NSBeep();
int beepCount();

// While one exists, everything logged is collected here instead of reaching standard output.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string text() const;
    void clear();
};

}  // namespace platform
