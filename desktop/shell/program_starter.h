#pragma once
// The other programs of the suite that Xelo starts (the sound instances XelosoundA..C, the
// flight scene Glidewave): where their files are found, and their start, whose wait for the
// program's answer on the session bus runs on a thread beside the main run loop, so that
// the windows go on drawing meanwhile. A program that cannot be found, cannot be started or
// does not answer in time is an alert that names it, says where it was looked for and why
// it failed; the log says the same.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace programs {

// The file of a program: its name in lower camel case ("XelosoundC" -> "xelosoundC",
// "Glidewave" -> "glidewave").
std::string fileNameOf(const std::string& program);

struct Found {
    std::filesystem::path file;                 // empty when no place has it
    std::vector<std::filesystem::path> looked;  // every file tried, in order
};
// Any thread. The program's file, tried in this order: beside this program; where the
// build puts that program, when this program runs inside a build tree; in the bin/ folder
// of the installed prefix (the one this program runs from, then the one it was built for).
Found findProgram(const std::string& program);

inline constexpr double kAnswerWaitSeconds = 20.0;

// Tests: look only in this folder (empty: the usual places), and wait this long for an
// answer instead of kAnswerWaitSeconds (0: that again).
void setSearchFolderForTests(std::filesystem::path folder);
void setAnswerWaitForTests(double seconds);

// Any thread, returns at once. Starts the program (headless when `headless`) and hands it
// `text` once it serves its bus name; while it is starting already, `text` joins the
// texts it gets. 0 when the start is under way; procNotFound when it could not be
// started (no session bus, no file, the file would not run), the alert following on the
// main run loop. Never starts the running program itself.
int start(const std::string& program, const std::string& text, bool headless);

// Any thread: whether the program's start is waiting for its answer.
bool isStarting(const std::string& program);

// How the last start asked for went, for a command that acts only once the program is
// there: none since forgetLastStart (the program was running, or nothing started it),
// under way, failed (its alert is on its way) or answered. Any thread.
enum class StartOutcome { none, starting, failed, answered };
StartOutcome lastStart(const std::string& program);
void forgetLastStart(const std::string& program);
// Main thread: `then` runs on the main thread when the start under way ends, with whether
// the program answered. False, and `then` dropped, when no start is under way.
bool whenStarted(const std::string& program, std::function<void(bool answered)> then);

// Main thread: told when a start begins (true) and ends, answered or not (false).
void setStartingObserver(std::function<void(const std::string& program, bool starting)> observer);

// Main thread, at termination: ends every wait, without alerts.
void stopStarting();

}  // namespace programs
