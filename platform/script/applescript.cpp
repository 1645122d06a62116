#include "platform/script/applescript.h"

namespace platform {

int RecordingScriptRunner::run(std::string_view text) {
    std::function<int(std::string_view)> responder;
    int status;
    {
        std::lock_guard lock(mutex_);
        texts_.emplace_back(text);
        responder = responder_;
        status = status_;
    }
    return responder ? responder(text) : status;
}

std::vector<std::string> RecordingScriptRunner::texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
}

size_t RecordingScriptRunner::count() const {
    std::lock_guard lock(mutex_);
    return texts_.size();
}

void RecordingScriptRunner::clear() {
    std::lock_guard lock(mutex_);
    texts_.clear();
}

void RecordingScriptRunner::setStatus(int status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

void RecordingScriptRunner::setReply(std::string reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
}

int RecordingScriptRunner::runWithReply(std::string_view text, std::string& reply) {
    {
        std::lock_guard lock(mutex_);
        reply = reply_;
    }
    return run(text);
}

void RecordingScriptRunner::setResponder(std::function<int(std::string_view)> responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

namespace {
std::string& selfName() {
    static std::string name = "Xelo";
    return name;
}
}  // namespace

const std::string& selfApplicationName() { return selfName(); }
void setSelfApplicationName(std::string name) { selfName() = std::move(name); }

std::string tellSelf(std::string_view body, int blanks) {
    std::string text = "tell application";
    text.append(static_cast<size_t>(blanks < 1 ? 1 : blanks), ' ');
    text += '"';
    text += selfName();
    text += "\"\n";
    text += body;
    text += "\nend tell";
    return text;
}

namespace {
std::mutex runnerMutex;
std::shared_ptr<ScriptRunner>& installed() {
    static std::shared_ptr<ScriptRunner> runner = std::make_shared<UnknownScriptRunner>();
    return runner;
}
}  // namespace

std::shared_ptr<ScriptRunner> installScriptRunner(std::shared_ptr<ScriptRunner> runner) {
    if (!runner) runner = std::make_shared<UnknownScriptRunner>();
    std::lock_guard lock(runnerMutex);
    std::swap(installed(), runner);
    return runner;
}

std::shared_ptr<ScriptRunner> currentScriptRunner() {
    std::lock_guard lock(runnerMutex);
    return installed();
}

int runScriptText(std::string_view text) {
    // Run outside the lock: a script may take long, and scripts the program sends to
    // itself may run further scripts.
    return currentScriptRunner()->run(text);
}

int runScriptText(std::string_view text, std::string& reply) {
    return currentScriptRunner()->runWithReply(text, reply);
}

bool scriptingAvailable() {
    return dynamic_cast<const UnknownScriptRunner*>(currentScriptRunner().get()) == nullptr;
}

}  // namespace platform
