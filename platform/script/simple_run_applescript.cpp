// The one routine through which the program runs script text.
#include <cstring>

#include "platform/script/applescript.h"

std::atomic<int32_t> AppleScriptON{1};

int SimpleRunAppleScript(const char* text) { return SimpleRunAppleScript(text, nullptr); }

int SimpleRunAppleScript(const char* text, platform::ScriptDescriptor* result) {
    if (result) *result = platform::ScriptDescriptor{};
    if (AppleScriptON.load(std::memory_order_relaxed) == 0 || text == nullptr) return platform::paramErr;
    return LowRunAppleScript(text, static_cast<long>(std::strlen(text)), result);
}

int LowRunAppleScript(const char* bytes, long count, platform::ScriptDescriptor* result) {
    if (result) *result = platform::ScriptDescriptor{};
    if (bytes == nullptr || count < 0) return platform::paramErr;
    const std::string_view text(bytes, static_cast<size_t>(count));
    if (!result) return platform::runScriptText(text);
    std::string reply;
    const int status = platform::runScriptText(text, reply);
    if ((status == platform::errOSAScriptError || status == 0) && !reply.empty()) {
        result->isText = true;
        result->text = std::move(reply);
    }
    return status;
}

int AppleScriptAvailable() { return platform::scriptingAvailable() ? 1 : 0; }
