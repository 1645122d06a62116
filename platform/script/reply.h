#pragma once
// What a scripting property setter or command reports back to the script: the reply
// being built for the command now handled ('errn' holds an error number), and a command's
// evaluated arguments and script error number. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/four_char_code.h"
#include "platform/foundation/notification.h"

namespace platform {

inline constexpr uint32_t keyErrorNumber = fourCharCode("errn");
inline constexpr int errAECoercionFail = -1700;

class AppleEventReply {
  public:
    void setDescriptor(uint32_t keyword, int32_t value) { values_[keyword] = value; }
    std::optional<int32_t> descriptor(uint32_t keyword) const;
    void clear() { values_.clear(); }

  private:
    std::map<uint32_t, int32_t> values_;
};

// The reply of the command being handled; null outside a command (a setter called by
// code has nobody to report to).
AppleEventReply* currentReplyAppleEvent();
// Stores an error number under 'errn' of the current reply, when there is one.
void replyWithError(int32_t error);

// Makes a reply current for a scope (the scripting machinery around each command; tests).
class ScopedReplyAppleEvent {
  public:
    explicit ScopedReplyAppleEvent(AppleEventReply& reply);
    ~ScopedReplyAppleEvent();
    ScopedReplyAppleEvent(const ScopedReplyAppleEvent&) = delete;
    ScopedReplyAppleEvent& operator=(const ScopedReplyAppleEvent&) = delete;

  private:
    AppleEventReply* previous_;
};

// A script command as its handler sees it: the arguments by name, already evaluated
// (numbers as long long or double, texts as strings), and the error it reports.
struct ScriptCommand {
    std::map<std::string, Value> evaluatedArguments;
    int scriptErrorNumber = 0;
    void setScriptErrorNumber(int error) { scriptErrorNumber = error; }
};

}  // namespace platform
