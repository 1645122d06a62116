#pragma once
// Scripts between programs over the session bus, outside players through MPRIS, and the
// default opener.
//
// Every Xelo program owns the bus name "org.xelo.<program>" (org.xelo.Xelo,
// org.xelo.XelosoundA, ...) and serves, at path "/org/xelo/Script", interface
// "org.xelo.Script", the methods RunScript(s text) -> (i status) and
// RunScriptWithReply(s text) -> (i status, s reply): the reply is what the script gave
// (the value a "get" or "count" script asks for), empty when it gave nothing.
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/script/script_forms.h"

namespace platform {

inline constexpr const char* kScriptPath = "/org/xelo/Script";
inline constexpr const char* kScriptInterface = "org.xelo.Script";
inline constexpr const char* kScriptMethod = "RunScript";
inline constexpr const char* kScriptReplyMethod = "RunScriptWithReply";

// "org.xelo." + the program's name without blanks.
std::string scriptBusName(const std::string& program);

// Serves both methods on the session bus from a thread of its own; each call runs `run`
// on that thread and answers its status (and its reply).
class ScriptBusService {
  public:
    using Run = std::function<int(const std::string& text, std::string& reply)>;
    // Null (and one line logged) when there is no session bus or the name is taken.
    static std::unique_ptr<ScriptBusService> start(const std::string& program, Run run);
    virtual ~ScriptBusService() = default;  // stops and joins the thread
};

// Any thread. RunScript(text) on the program's bus name: its status, procNotFound when
// there is no bus or nobody owns the name, errAEEventFailed when the call failed. With
// `reply`, RunScriptWithReply, and the reply goes there (empty when the call failed).
int callRunScript(const std::string& program, const std::string& text, std::string* reply = nullptr,
                  int timeoutSeconds = 60);

// Any thread. Starts the program file at `path` with `arguments` (spawned directly, no
// shell; the signals this process blocks are unblocked in it; the environment is this
// process's but for XELO_GUI_SCRIPT). It runs on after this process ends. False when it cannot be started (no such file, not executable); `why`, when
// given, then gets the reason in plain words ("no such file", "not executable: Permission
// denied").
// `processId`, when given, gets the started program's process id.
bool startProgramFile(const std::string& path, const std::vector<std::string>& arguments,
                      std::string* why = nullptr, long* processId = nullptr);
// Any thread. Asks a program that startProgramFile started and that still runs to end
// (SIGTERM); nothing for any other process.
void endStartedProgram(long processId);
// Any thread. Whether a session bus can be reached at all.
bool sessionBusReachable();
// Any thread. Waits up to `seconds` until the program owns its bus name: true once it does,
// false when the time ran out, the stop was requested or there is no bus.
bool waitForProgram(const std::string& program, double seconds, std::stop_token stop = {});

// Any thread. The MPRIS command to the player that stands for `application` (the player
// whose bus name contains its name, else the first one): 0, or procNotFound when none.
// A player that has not answered within kPlayerAnswerSeconds is given up (errAEEventFailed),
// so a silent player holds its caller no longer than that.
int mprisCommand(const std::string& application, script::PlayerCommand command);
// Any thread. Sets the player's MPRIS Volume (0..1) as mprisCommand finds the player.
int mprisSetVolume(const std::string& application, double volume);
inline constexpr double kPlayerAnswerSeconds = 1.0;

// Any thread. Opens the file with xdg-open (spawned directly, no shell) and waits for the
// opener: 0, fnfErr when the file is missing, errAEEventFailed when the opener failed.
int openWithDefaultApplication(const std::string& path);

}  // namespace platform
