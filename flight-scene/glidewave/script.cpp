#include "flight-scene/glidewave/script.h"

#include "platform/script/applescript.h"
#include "platform/script/runner.h"
#include "platform/script/script_forms.h"

namespace glidewave {
namespace {

using platform::script::Node;

bool gather(const std::vector<Node>& body, std::vector<Command>& out) {
    for (const Node& node : body) {
        if (node.kind == Node::Kind::tryBlock) {
            if (!gather(node.body, out)) return false;
            continue;
        }
        if (node.kind != Node::Kind::statement) return false;
        const auto command = platform::script::parseSelfStatement(node.text);
        if (!command) return false;
        if (command->kind == platform::script::SelfCommand::Kind::activate)
            out.push_back(Command::activate);
        else if (command->kind == platform::script::SelfCommand::Kind::quit)
            out.push_back(Command::quit);
        else
            return false;
    }
    return true;
}

bool gatherTells(const std::vector<Node>& nodes, std::vector<Command>& out) {
    for (const Node& node : nodes) {
        if (node.kind == Node::Kind::tryBlock) {
            if (!gatherTells(node.body, out)) return false;
        } else if (node.kind == Node::Kind::tellBlock && platform::script::sameWord(node.application, "Glidewave")) {
            if (!gather(node.body, out)) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<Command>> scriptCommands(std::string_view text) {
    const auto script = platform::script::parseScript(text);
    if (!script || script->nodes.empty()) return std::nullopt;
    std::vector<Command> commands;
    if (!gatherTells(script->nodes, commands)) return std::nullopt;
    return commands;
}

int runScript(std::string_view text, const std::function<int(Command)>& perform) {
    const auto commands = scriptCommands(text);
    if (!commands) return platform::errOSAScriptError;
    return platform::runOnMainThreadFor([perform, list = *commands] {
        for (Command c : list)
            if (const int status = perform(c); status != 0) return status;
        return 0;
    });
}

}  // namespace glidewave
