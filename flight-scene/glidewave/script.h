#pragma once
// The scripts Glidewave answers on the session bus as "Glidewave": "activate" and "quit"
// inside a tell to it (also inside "try"). Any other script answers errOSAScriptError
// (-1753) and nothing of it runs.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace glidewave {

enum class Command { activate, quit };

// The commands of a script, in order; nothing when it holds anything else. Any thread.
std::optional<std::vector<Command>> scriptCommands(std::string_view text);

// Any thread: runs the script's commands through `perform` on the main thread; the first
// status that is not 0 ends it. -1753 for a script of any other form.
int runScript(std::string_view text, const std::function<int(Command)>& perform);

}  // namespace glidewave
