#include "platform/script/runner.h"

#include <chrono>
#include <future>
#include <regex>

#include "platform/foundation/runloop.h"

namespace platform {

using script::Node;

namespace {

bool listed(const std::vector<std::string>& names, const std::string& application) {
    for (const auto& name : names)
        if (script::sameWord(name, application)) return true;
    return false;
}

const std::regex& setTextLine() {
    static const std::regex re(R"re(^set\s+([A-Za-z_][A-Za-z0-9_]*)\s+to\s+"([^"]*)"$)re", std::regex::icase);
    return re;
}
const std::regex& openFileLine() {
    static const std::regex re(R"re(^open\s+(the\s+)?file\s+("([^"]*)"|[A-Za-z_][A-Za-z0-9_]*)$)re",
                               std::regex::icase);
    return re;
}

// The status of a block whose every command fails with `status`: errors inside a try
// block are absorbed.
int failEach(const std::vector<Node>& body, int status) {
    for (const Node& node : body) {
        if (node.kind == Node::Kind::tryBlock) continue;
        return status;
    }
    return 0;
}

// Whether a tell's body only activates the program (in try blocks or not).
bool onlyActivates(const std::vector<Node>& body) {
    bool any = false;
    for (const Node& node : body) {
        if (node.kind == Node::Kind::tryBlock) {
            if (!onlyActivates(node.body)) return false;
            any = true;
        } else if (node.kind != Node::Kind::statement || !script::sameWord(node.text, "activate")) {
            return false;
        } else {
            any = true;
        }
    }
    return any;
}

}  // namespace

std::atomic<bool>& AppleScriptRunner::quitting() {
    static std::atomic<bool> flag{false};
    return flag;
}

int runOnMainThreadFor(std::function<int()> fn) {
    if (isMainThread()) return fn();
    auto done = std::make_shared<std::promise<int>>();
    auto result = done->get_future();
    performOnMainThread([fn = std::move(fn), done] { done->set_value(fn()); });
    while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (AppleScriptRunner::quitting().load(std::memory_order_acquire)) return userCanceledErr;
    }
    return result.get();
}

AppleScriptRunner::Target AppleScriptRunner::targetOf(const std::string& application) const {
    if (script::sameWord(application, config_.selfName)) return Target::self;
    if (listed(config_.programs, application)) return Target::program;
    if (listed(config_.players, application)) return Target::player;
    if (listed(config_.openers, application)) return Target::opener;
    if (script::sameWord(application, "System Events")) return Target::events;
    return Target::unknown;
}

bool AppleScriptRunner::check(const std::vector<Node>& nodes, Target target) const {
    for (const Node& node : nodes) {
        if (node.kind == Node::Kind::tryBlock) {
            if (!check(node.body, target)) return false;
            continue;
        }
        if (node.kind == Node::Kind::ifBlock) {
            // Choices over what the program itself answered, so only inside its own tell.
            if (target != Target::self) return false;
            for (const Node& branch : node.body)
                if ((!branch.text.empty() && !script::parseCondition(branch.text)) ||
                    !check(branch.body, target))
                    return false;
            continue;
        }
        if (node.kind == Node::Kind::tellBlock) {
            // Only the top level (target unknown) addresses programs; no nesting.
            if (target != Target::unknown) return false;
            const Target inner = targetOf(node.application);
            if (inner == Target::unknown || !check(node.body, inner)) return false;
            continue;
        }
        const std::string& s = node.text;
        bool known = false;
        switch (target) {
            case Target::self:
                known = script::parseSelfStatement(s).has_value() || script::parseAssignment(s).has_value();
                break;
            case Target::program: known = true; break;  // the program itself decides
            case Target::player:
                known =
                    script::parsePlayerStatement(s).has_value() || script::parsePlayerVolume(s).has_value();
                break;
            case Target::opener:
                known = script::sameWord(s, "activate") || std::regex_match(s, setTextLine()) ||
                        std::regex_match(s, openFileLine());
                break;
            case Target::events: known = script::parseEventStatement(s).has_value(); break;
            case Target::unknown: known = false; break;
        }
        if (!known) return false;
    }
    return true;
}

const char* statusMeaning(int status) {
    struct Meaning {
        int status;
        const char* text;
    };
    static constexpr Meaning kMeanings[] = {
        {0, "done"},
        {paramErr, "scripting is switched off in that program"},
        {errOSAScriptError, "not a script Xelo understands; nothing ran"},
        {procNotFound, "the program is not running on the session bus"},
        {errAENoSuchObject, "no such document or window"},
        {userCanceledErr, "the program is quitting"},
        {fnfErr, "file not found"},
        {errAEEventFailed, "the program could not carry out the command"},
    };
    for (const Meaning& m : kMeanings)
        if (m.status == status) return m.text;
    return "unknown status";
}

int AppleScriptRunner::run(std::string_view text) { return runScript(text, nullptr); }

int AppleScriptRunner::runScript(std::string_view text, std::string* result) {
    auto script = script::parseScript(text);
    if (!script || script->nodes.empty() || !check(script->nodes, Target::unknown)) return errOSAScriptError;
    return runNodes(*script, script->nodes, result);
}

int AppleScriptRunner::runNodes(const script::ParsedScript& script, const std::vector<Node>& nodes,
                                std::string* result) {
    for (const Node& node : nodes) {
        const int status = node.kind == Node::Kind::tryBlock ? (runNodes(script, node.body, result), 0)
                                                             : runTell(script, node, result);
        if (status != 0) return status;
    }
    return 0;
}

int AppleScriptRunner::runTell(const script::ParsedScript& script, const Node& tell, std::string* result) {
    switch (targetOf(tell.application)) {
        case Target::self: return runSelf(tell.body, result);
        case Target::events: {
            std::vector<script::SelfCommand> commands;
            std::function<void(const std::vector<Node>&)> gather = [&](const std::vector<Node>& body) {
                for (const Node& node : body) {
                    if (node.kind == Node::Kind::tryBlock)
                        gather(node.body);
                    else
                        commands.push_back(*script::parseEventStatement(node.text));
                }
            };
            gather(tell.body);
            // What the last statement that gives a value gave (a control's value read) is the
            // script's result.
            auto value = std::make_shared<std::string>();
            const int status = onMainThread([this, commands, value] {
                std::vector<std::pair<std::string, std::string>> variables;
                for (const script::SelfCommand& c : commands) {
                    const int status = config_.self ? config_.self(c, variables) : errOSAScriptError;
                    if (status != 0) return status;
                }
                for (const auto& [name, text] : variables)
                    if (name == "result") *value = text;
                return 0;
            });
            if (result && status == 0 && !value->empty()) *result = *value;
            return status;
        }
        case Target::program: {
            if (!config_.program) return failEach(tell.body, procNotFound);
            const std::string text = script.sourceOf(tell);
            int status = config_.program(tell.application, text);
            // Activating a program that is not running starts it; the script goes to it once
            // it serves its name, and meanwhile this caller goes on.
            if (status == procNotFound && config_.start && onlyActivates(tell.body))
                status = config_.start(tell.application, text);
            return status == procNotFound ? failEach(tell.body, procNotFound) : status;
        }
        case Target::player: {
            // Statement by statement, so a try block absorbs a missing player.
            std::function<int(const std::vector<Node>&)> walk = [&](const std::vector<Node>& body) {
                for (const Node& node : body) {
                    if (node.kind == Node::Kind::tryBlock) {
                        walk(node.body);
                        continue;
                    }
                    int status = procNotFound;
                    if (auto volume = script::parsePlayerVolume(node.text)) {
                        if (config_.playerVolume)
                            status = config_.playerVolume(tell.application, *volume / 100.0);
                    } else if (config_.player) {
                        status = config_.player(tell.application, *script::parsePlayerStatement(node.text));
                    }
                    if (status != 0) return status;
                }
                return 0;
            };
            return walk(tell.body);
        }
        case Target::opener: {
            std::vector<std::pair<std::string, std::string>> variables;
            std::function<int(const std::vector<Node>&)> walk = [&](const std::vector<Node>& body) {
                for (const Node& node : body) {
                    if (node.kind == Node::Kind::tryBlock) {
                        walk(node.body);
                        continue;
                    }
                    std::smatch m;
                    if (std::regex_match(node.text, m, setTextLine())) {
                        variables.emplace_back(m[1].str(), m[2].str());
                        continue;
                    }
                    if (!std::regex_match(node.text, m, openFileLine())) continue;  // activate
                    std::string path;
                    if (m[3].matched) {
                        path = m[3].str();
                    } else {
                        bool found = false;
                        for (const auto& [name, value] : variables)
                            if (script::sameWord(name, m[2].str())) path = value, found = true;
                        if (!found) return errOSAScriptError;  // an undefined variable
                    }
                    const int status = config_.open ? config_.open(path) : procNotFound;
                    if (status != 0) return status;
                }
                return 0;
            };
            return walk(tell.body);
        }
        case Target::unknown: break;
    }
    return errOSAScriptError;
}

int AppleScriptRunner::runSelf(const std::vector<Node>& body, std::string* result) {
    // The body is copied and the result kept apart: a caller that gives up at termination
    // leaves before it runs.
    auto value = std::make_shared<std::string>();
    const int status = onMainThread([this, body, value] {
        std::vector<std::pair<std::string, std::string>> variables;
        // The latest value a variable was given; none when no statement set it.
        auto variable = [&](const std::string& name) -> const std::string* {
            for (auto it = variables.rbegin(); it != variables.rend(); ++it)
                if (script::sameWord(it->first, name)) return &it->second;
            return nullptr;
        };
        std::function<int(const std::vector<Node>&)> walk = [&](const std::vector<Node>& nodes) {
            for (const Node& node : nodes) {
                if (node.kind == Node::Kind::tryBlock) {
                    walk(node.body);
                    continue;
                }
                if (node.kind == Node::Kind::ifBlock) {
                    // The first branch whose condition holds runs; a variable never set is
                    // an error of the script, as it is where such scripts are written.
                    for (const Node& branch : node.body) {
                        bool taken = branch.text.empty();
                        if (!taken) {
                            const script::Condition condition = *script::parseCondition(branch.text);
                            const std::string* value = variable(condition.variable);
                            if (!value) return errOSAScriptError;
                            taken = script::conditionHolds(condition, *value);
                        }
                        if (!taken) continue;
                        if (const int status = walk(branch.body); status != 0) return status;
                        break;
                    }
                    continue;
                }
                if (auto assignment = script::parseAssignment(node.text)) {
                    variables.emplace_back(assignment->variable, assignment->value.text);
                    continue;
                }
                const int status = config_.self
                                       ? config_.self(*script::parseSelfStatement(node.text), variables)
                                       : errOSAScriptError;
                if (status != 0) return status;
            }
            return 0;
        };
        const int status = walk(body);
        // "result" holds what the last statement that gives a value gave, as in any script.
        for (const auto& [name, text] : variables)
            if (name == "result") *value = text;
        return status;
    });
    if (result && status != userCanceledErr) *result = *value;
    return status;
}

int AppleScriptRunner::runWithReply(std::string_view text, std::string& reply) {
    std::string result;
    const int status = runScript(text, &result);
    reply = status == errOSAScriptError ? statusMeaning(status) : result;
    return status;
}

int AppleScriptRunner::onMainThread(std::function<int()> fn) { return runOnMainThreadFor(std::move(fn)); }

}  // namespace platform
