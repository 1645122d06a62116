#pragma once
// The program's life: installs the shell's hooks in the subsystems, the script runner and
// the RunScript bus method, runs the launch, the main run loop and the termination.
#include <functional>
#include <string>
#include <vector>

#include "platform/script/script_forms.h"

// What the launch was asked to open (brain notes, the device port) and how much of it opened.
struct OpenTally {
    int asked = 0;
    int opened = 0;
};

struct LaunchOptions {
    bool headless = false;               // no windows even when a display exists
    std::vector<std::string> documents;  // brain notes to open at launch
    // Runs on the main thread after the launch (the program entry opens its device here);
    // tells what it was asked to open and what opened.
    std::function<OpenTally()> afterLaunch;
    // Runs on the main thread after the termination (the entry stops its simulator here).
    std::function<void()> afterTermination;
    // The GUI (kept out of the desktop library): shows the windows and runs the main run
    // loop until the screen window closes or quitWindows is called, answering true; false
    // when there is no display. Empty: no windows.
    std::function<bool()> runWindows;
    std::function<void()> quitWindows;  // main thread
};

// Main thread, once per process: fills the hooks other subsystems left for the shell and
// installs the real script runner. Repeated calls do nothing.
void installShell();

// The program: launch, run until asked to quit (the quit script, SIGINT, SIGTERM, or the
// screen window closing), terminate. Returns the exit status: 1 when, without windows,
// nothing that the launch was asked to open could be opened (the program then ends at
// once), else 0. Each thing that cannot be opened is told on standard error with why.
int runApplication(const LaunchOptions& options);

// Removes the temporary files that saves cut short by a kill left beside the program's own
// files: the backup set's in the backup folder, brain notes' in the documents folder, any in
// the preferences folder. A save running now (in this or another process) keeps its file.
// A backup save cut short after it had written all its files is finished instead, so the
// newest complete backup is the one a load finds. Runs at launch; returns how many went.
size_t removeLeftoversOfKilledSaves();

// Why a brain note cannot be opened, in plain words ("no such file", "a folder", "not
// readable"); the document's own reason when the file is there and readable.
std::string whyNotOpened(const std::string& path, const std::string& documentReason);

// Any thread: ends the run loop; the termination follows on the main thread.
void requestTermination();

// Main thread: the termination's own steps and the shut-down of every thread the program
// started (input-stream workers, MIDI engines, the transfer thread, the bus service).
void terminateApplication();

// Main thread: one command of a script addressed to the program itself.
int runSelfCommand(const platform::script::SelfCommand& command,
                   std::vector<std::pair<std::string, std::string>>& variables);
