#pragma once
// The program's real script runner. It knows the finite set of script forms the programs
// send and turns each into a typed action; no script text ever reaches a shell.
//
//   to this program            -> SelfCommands, run on the main thread
//   to another Xelo program    -> RunScript(text) on that program's session-bus name
//   to an outside media player -> MPRIS
//   to the web browser or the script editor ("open the file") -> the default opener
//   "keystroke return" by event scripting -> a SelfCommand too
//   anything else              -> errOSAScriptError (-1753), and nothing runs
//
// Inside a tell to this program, variables may be set to a number or text and tested by
// "if ... then" / "else if ... then" / "else" / "end if" ("x is equal to 0"), as the
// close-document script does.
// Errors inside a "try" block are absorbed; an unknown form is refused before any of the
// script runs, as a compile error would be. Any thread.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/applescript.h"
#include "platform/script/script_forms.h"

namespace platform {

inline constexpr int procNotFound = -600;        // the addressed program is not running
inline constexpr int errAENoSuchObject = -1728;  // no such document or window
inline constexpr int userCanceledErr = -128;     // the program is quitting
inline constexpr int fnfErr = -43;               // file not found
inline constexpr int errAEEventFailed = -10000;  // the addressed program failed the command

// What a script status means, in plain words ("no such document or window" for -1728);
// "unknown status" for a number no runner answers.
const char* statusMeaning(int status);

class AppleScriptRunner final : public ScriptRunner {
  public:
    struct Config {
        // The name this program answers to ("Xelo", "XelosoundA", ...).
        std::string selfName = "Xelo";
        // The other Xelo programs, reached by bus.
        std::vector<std::string> programs = {"Xelo", "XelosoundA", "XelosoundB", "XelosoundC", "Glidewave"};
        // Outside players reached through MPRIS.
        std::vector<std::string> players = {"iTunes", "VLC", "QuickTime Player"};
        // Programs that open a file with the default opener.
        std::vector<std::string> openers = {"Safari", "AppleScript Editor"};

        // Main thread. Runs one command; `variables` holds what earlier statements of the
        // same script set (documentName writes its variable there; a command that gives a
        // value, or fails with a message, writes it to "result").
        std::function<int(const script::SelfCommand&,
                          std::vector<std::pair<std::string, std::string>>& variables)>
            self;
        // Any thread: RunScript(text) on another program; procNotFound when it is not running.
        std::function<int(const std::string& program, const std::string& text)> program;
        // Any thread: starts another Xelo program that is not running, for a script that only
        // activates it, and hands it the script's text once it serves its bus name. Returns
        // at once, never waiting for the program: 0 when the start is under way (or the
        // program is starting already), procNotFound when it could not be started. Empty:
        // nothing is started.
        std::function<int(const std::string& program, const std::string& text)> start;
        // Any thread: an MPRIS command to the player that stands for `application`.
        std::function<int(const std::string& application, script::PlayerCommand)> player;
        // Any thread: the player's volume, 0..1 ("set sound volume to N" gives N / 100).
        std::function<int(const std::string& application, double volume)> playerVolume;
        // Any thread: shows a file (a Mac path as the scripts write it) with the default opener.
        std::function<int(const std::string& macPath)> open;
    };

    explicit AppleScriptRunner(Config config) : config_(std::move(config)) {}
    int run(std::string_view text) override;
    // The reply of a refused script is what its status means; otherwise the value of the
    // last statement to the program itself that gave one (the variable "result"), or the
    // message of the error a command to it failed with.
    int runWithReply(std::string_view text, std::string& reply) override;

    // Once set (at termination), a script waiting for the main thread gives up with
    // userCanceledErr instead of waiting for a main thread that no longer serves it.
    static std::atomic<bool>& quitting();

  private:
    enum class Target { self, program, player, opener, events, unknown };
    Target targetOf(const std::string& application) const;
    bool check(const std::vector<script::Node>& nodes, Target target) const;
    int runScript(std::string_view text, std::string* result);
    int runNodes(const script::ParsedScript& script, const std::vector<script::Node>& nodes,
                 std::string* result);
    int runTell(const script::ParsedScript& script, const script::Node& tell, std::string* result);
    int runSelf(const std::vector<script::Node>& body, std::string* result);
    int onMainThread(std::function<int()> fn);

    Config config_;
};

// Runs fn on the main run loop and waits for its status; on the main thread at once.
// Gives up with userCanceledErr when AppleScriptRunner::quitting() is raised meanwhile.
int runOnMainThreadFor(std::function<int()> fn);

}  // namespace platform
