#include "platform/foundation/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform {
namespace {

std::mutex logMutex;
int captureDepth = 0;
std::string captured;
std::atomic<int> beeps{0};
FILE* logFile = nullptr;  // null: log lines go to the terminal alone
bool logAlsoToTerminal = true;

void write(FILE* to, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

// A log line: the log file when there is one, the terminal stream when there is none or
// the program is verbose.
void writeLog(FILE* terminal, std::string_view text) {
    std::lock_guard lock(logMutex);
    if (captureDepth > 0) {
        captured.append(text);
        return;
    }
    if (logFile) write(logFile, text);
    if (!logFile || logAlsoToTerminal) write(terminal, text);
}

// Formats into a small buffer, or a big one when the text is longer.
template <class Sink>
void formatted(const char* format, va_list args, Sink&& sink) {
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        sink(std::string_view(small, static_cast<size_t>(n)));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    sink(std::string_view(big.data(), static_cast<size_t>(n)));
}

// A line for the user on the terminal stream `to`, and in the log file.
void tell(FILE* to, const char* format, va_list args) {
    formatted(format, args, [to](std::string_view text) {
        std::string line(text);
        line += '\n';
        std::lock_guard lock(logMutex);
        if (captureDepth > 0) {
            captured.append(line);
            return;
        }
        write(to, line);
        if (logFile) write(logFile, line);
    });
}

}  // namespace

void logText(std::string_view text) { writeLog(stdout, text); }
void logErrorText(std::string_view text) { writeLog(stderr, text); }

void logErrorf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    formatted(format, args, [](std::string_view text) { logErrorText(text); });
    va_end(args);
}

void vlogf(const char* format, va_list args) {
    formatted(format, args, [](std::string_view text) { logText(text); });
}

void logf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlogf(format, args);
    va_end(args);
}

void NSLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The line and its newline in one write, so lines of two threads never interleave.
    formatted(format, args, [](std::string_view text) {
        std::string line(text);
        line += '\n';
        logText(line);
    });
    va_end(args);
}

bool logToFile(const std::filesystem::path& path, bool alsoToTerminal) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::lock_guard lock(logMutex);
    if (logFile) std::fclose(logFile);
    logFile = file;
    logAlsoToTerminal = alsoToTerminal;
    return true;
}

void logToTerminal() {
    std::lock_guard lock(logMutex);
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
    logAlsoToTerminal = true;
}

void tellUser(const char* format, ...) {
    va_list args;
    va_start(args, format);
    tell(stdout, format, args);
    va_end(args);
}

void tellUserError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    tell(stderr, format, args);
    va_end(args);
}

void NSBeep() { beeps.fetch_add(1, std::memory_order_relaxed); }

int beepCount() { return beeps.load(std::memory_order_relaxed); }

LogCapture::LogCapture() {
    std::lock_guard lock(logMutex);
    if (captureDepth++ == 0) captured.clear();
}

LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex);
    --captureDepth;
}

std::string LogCapture::text() const {
    std::lock_guard lock(logMutex);
    return captured;
}

void LogCapture::clear() {
    std::lock_guard lock(logMutex);
    captured.clear();
}

}  // namespace platform
