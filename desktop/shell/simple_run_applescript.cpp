// The one routine through which the program runs script text.
#include <cstring>

#include "desktop/shell/globals.h"
#include "platform/script/applescript.h"

int SimpleRunAppleScript(const char* text) {
    if (AppleScriptON.load(std::memory_order_relaxed) == 0 || text == nullptr) return platform::paramErr;
    return platform::runScriptText(std::string_view(text, std::strlen(text)));
}
