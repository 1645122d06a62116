#pragma once
// Running script text. Every script the program sends (to itself, its sound instances,
// the flight-scene program, outside players) goes through SimpleRunAppleScript, which
// hands the exact text to the installed ScriptRunner. Any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int paramErr = -50;
inline constexpr int errOSAScriptError = -1753;

class ScriptRunner {
  public:
    virtual ~ScriptRunner() = default;
    // Runs one script text; returns 0 or an error status. May be called from any thread.
    virtual int run(std::string_view text) = 0;
    // The same, and `reply` gets the error message of a script error (errOSAScriptError)
    // or the script's result as text; empty when the runner has neither.
    virtual int runWithReply(std::string_view text, std::string& reply) {
        reply.clear();
        return run(text);
    }
};

// Knows no script: answers errOSAScriptError to everything. Installed until the program
// installs its real runner.
class UnknownScriptRunner final : public ScriptRunner {
  public:
    int run(std::string_view) override { return errOSAScriptError; }
};

// For tests: records every text byte for byte and answers a programmable status.
class RecordingScriptRunner final : public ScriptRunner {
  public:
    int run(std::string_view text) override;
    std::vector<std::string> texts() const;
    size_t count() const;
    void clear();
    // The status every run answers (0 by default).
    void setStatus(int status);
    // Or a status chosen per text.
    void setResponder(std::function<int(std::string_view)> responder);
    // The reply text every run gives with its status (empty by default).
    void setReply(std::string reply);
    int runWithReply(std::string_view text, std::string& reply) override;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
    int status_ = 0;
    std::function<int(std::string_view)> responder_;
    std::string reply_;
};

// Installs a runner for the whole process; null restores the default. Returns the one
// it replaced.
std::shared_ptr<ScriptRunner> installScriptRunner(std::shared_ptr<ScriptRunner> runner);
std::shared_ptr<ScriptRunner> currentScriptRunner();
// Hands text to the installed runner, whatever the script switch says.
int runScriptText(std::string_view text);
int runScriptText(std::string_view text, std::string& reply);
// Whether a runner that knows scripts is installed (not the default that knows none).
bool scriptingAvailable();

// What LowRunAppleScript gives back: empty (the null type) or a text.
struct ScriptDescriptor {
    bool isText = false;
    std::string text;
};

// The application name under which this program addresses scripts to itself: "Xelo"
// unless the program entry chose another (a sound instance's own name) before any thread
// started. Read from any thread after that.
const std::string& selfApplicationName();
void setSelfApplicationName(std::string name);
// A script to this program: "tell application \"<self>\"\n" BODY "\nend tell". Some
// scripts are written with two blanks after "application"; `blanks` keeps that form.
std::string tellSelf(std::string_view body, int blanks = 1);

// Installs a runner for a scope (tests).
class ScopedScriptRunner {
  public:
    explicit ScopedScriptRunner(std::shared_ptr<ScriptRunner> runner)
        : previous_(installScriptRunner(std::move(runner))) {}
    ~ScopedScriptRunner() { installScriptRunner(previous_); }
    ScopedScriptRunner(const ScopedScriptRunner&) = delete;
    ScopedScriptRunner& operator=(const ScopedScriptRunner&) = delete;

  private:
    std::shared_ptr<ScriptRunner> previous_;
};

}  // namespace platform

// Script running switch: while 0, SimpleRunAppleScript runs nothing and answers -50.
extern std::atomic<int32_t> AppleScriptON;

// Runs one script text: while AppleScriptON is non-zero the installed runner gets the
// exact text and its status is returned; while it is 0 the result is -50 and nothing
// runs. A null text is -50 too. Any thread.
int SimpleRunAppleScript(const char* text);
// The same, and `result` gets what LowRunAppleScript gives back.
int SimpleRunAppleScript(const char* text, platform::ScriptDescriptor* result);
// Runs `count` bytes of script text (no terminator needed) with the installed runner and
// returns its status (-50 for a null text or a negative count). A given result is made
// empty first; then it receives the error message on errOSAScriptError, or the script's
// result as text on success when there is one. Does not look at AppleScriptON. Any thread.
int LowRunAppleScript(const char* bytes, long count, platform::ScriptDescriptor* result);
// 1 while a runner that knows scripts is installed, else 0.
int AppleScriptAvailable();
