#include "platform/foundation/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {
namespace {
std::mutex logMutex;
int captureDepth = 0;
std::string captured;
std::atomic<int> beeps{0};
}  // namespace

namespace {
void writeTo(FILE* stream, std::string_view text) {
    std::lock_guard lock(logMutex);
    if (captureDepth > 0) {
        captured.append(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

std::string formatted(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.pop_back();
    return out;
}
}  // namespace

void logText(std::string_view text) { writeTo(stdout, text); }
void logErrorText(std::string_view text) { writeTo(stderr, text); }

void logErrorf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatted(format, args);
    va_end(args);
    writeTo(stderr, text);
}

void vlogf(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        logText(std::string_view(small, static_cast<size_t>(n)));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    logText(std::string_view(big.data(), static_cast<size_t>(n)));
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
    vlogf(format, args);
    va_end(args);
    logText("\n");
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
