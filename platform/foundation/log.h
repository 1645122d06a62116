#pragma once
// Diagnostics: the program's own log lines exactly as the texts are given, the short
// lines meant for the person at the terminal, and the beep. Any thread. Tests capture
// what was written with LogCapture.
//
// Log lines go to standard output (or error) until logToFile() sends them to a file;
// then they reach the terminal only when the program was asked to be verbose. Lines for the
// person at the terminal (tellUser, tellUserError) always reach the terminal, and the
// log file too, so the file reads as the whole story.
#include <cstdarg>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes text to the log as it stands (no newline is added).
void logText(std::string_view text);
// printf-style logText.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void vlogf(const char* format, va_list args);
// Log lines the program writes on standard error (captured alike; in the log file too).
void logErrorText(std::string_view text);
void logErrorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Standard error, as logText and logf do for standard output (captured alike).
void logErrorText(std::string_view text);
void logErrorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line: the formatted text and a newline.
void NSLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// From now on log lines go to the file at path (created, with its folder, and emptied);
// to standard output as well only when alsoToTerminal. False, with the log left on
// standard output, when the file cannot be written.
bool logToFile(const std::filesystem::path& path, bool alsoToTerminal);
// Back to standard output alone (closes the file).
void logToTerminal();

// One line for the person at the terminal: standard output, and the log file.
void tellUser(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line about a failure, in plain words: standard error, and the log file.
void tellUserError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The system alert sound. Counts beeps so tests can see them.
void NSBeep();
int beepCount();

// While one exists, everything written (log lines and lines for the user) is collected
// here instead of reaching the terminal or the log file.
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
