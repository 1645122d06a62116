#pragma once
// One run of a program of the build without windows, in a home folder of the test's own
// (its config, data and state folders inside it): `body` is the shell script that starts
// and drives it, with $XELO (the program), $CLIENT (xelo-script), $LOG (a log file in the
// folder) and $HOME set; with `bus` it runs on a session bus of its own. What the script
// prints and the log come back. The folder goes with the session.
#include <filesystem>
#include <string>

struct HeadlessSession {
    std::filesystem::path dir;
    std::string output, log;
    int status = -1;
    bool ready = false;  // false: the program, xelo-script or dbus-run-session is missing

    HeadlessSession(const std::string& name, bool bus, const std::string& body, int seconds = 60);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;
};

// Shell text that waits up to `tenths` tenths of a second for `text` in the log.
std::string waitForLog(const std::string& text, int tenths);
// Shell text defining `ev STATEMENT` (one System Events statement sent to the program; prints
// xelo-script's answer) and `until_value WANTED TENTHS STATEMENT` (repeats the statement until
// its answer's last line is WANTED).
std::string eventScriptFunctions();
