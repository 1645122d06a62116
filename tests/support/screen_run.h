#pragma once
// Running programs on a virtual X screen from a test.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

// Whether a program is installed in /usr/bin, /usr/local/bin or /bin.
bool programInstalled(const char* program);
// Whether xvfb-run, Xvfb and xauth are all there.
bool xvfbInstalled();
// A program of the build's desktop/app ("xelo", "xelosoundC").
std::filesystem::path builtProgram(const char* name = "xelo");
// Why that program cannot be run on a virtual screen here (Xvfb missing, or the program not
// built), as a test's skip says it; nothing when it can.
std::optional<std::string> whyNoScreenRun(const char* name = "xelo");
// Runs a shell command and returns what it printed; status as pclose gives it.
std::string runCommand(const std::string& command, int& status);
// A whole text file ("" when it cannot be read).
std::string readTextFile(const std::string& path);

// A virtual screen size for tests run at several sizes; test lists name it "1280x800".
struct ScreenSize {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
inline void PrintTo(const ScreenSize& s, std::ostream* out) { *out << s.name(); }
// The two screens every window is tried on.
inline constexpr ScreenSize kScreenSizes[] = {{1280, 800}, {1024, 768}};

// The leak-report suppressions of the sanitized tests and program (tools/lsan-suppressions.txt:
// blocks system libraries such as fontconfig keep to the end of the process).
const char* lsanSuppressionsFile();
// The leak check's options, as the tests' own processes run with them: those suppressions,
// and loaded libraries' thread-local blocks scanned as heap (see tests/CMakeLists.txt).
std::string lsanOptions();
// As an LSAN_OPTIONS assignment to put before a command; runXeloOnScreen puts it there.
std::string lsanOptionsForCommand();
// Points the leak check of this process and the programs it runs next at them (the folder is
// no longer used: the file is shared).
void leaveOutFontconfigLeaks(const std::string& folder);

// The script that runs a command under a window manager on the display in DISPLAY
// (tests/support/with-window-manager.sh): `sh SCRIPT PROGRAM ARGUMENTS...`.
const char* windowManagerScript();

// The script line that waits until the window titled `title` changed its picture `times`
// times more: what to put between two screenshots that must show it moved. A number of the
// host's frames is no such wait: a loaded machine's slower analysis changes the window less
// in as many frames.
std::string waitDrawn(const std::string& title, int times = 30);

// Runs the program (xelo, with `arguments`) on a virtual screen of width × height with the
// GUI automation script `commands`, under a window manager, in a private home below `folder` named after `name` and
// the size (so runs in parallel keep apart). Returns what it printed; status as pclose gives it.
// The program is stopped after `seconds`: a net for a hung run, far above what a script takes
// on a loaded machine (a stopped run fails its test however far it got).
std::string runXeloOnScreen(const std::string& folder, const std::string& name, int width, int height,
                            const std::string& commands, const std::string& arguments, int& status,
                            int seconds = 300);
// The same with another program of desktop/app ("xelosoundC").
std::string runProgramOnScreen(const std::string& program, const std::string& folder, const std::string& name,
                               int width, int height, const std::string& commands,
                               const std::string& arguments, int& status, int seconds = 300);

// The program running beside a test on an X display the test opened itself (a
// VirtualDisplay), so that the test can send it real X events while its GUI script waits
// (its "waitfile" command). Output goes to a log file the test reads as it grows.
class XeloBeside {
  public:
    // Starts xelo (with `arguments`) on `display` with the script `commands`, in a private
    // home below `folder` named after `name`.
    XeloBeside(const std::string& folder, const std::string& name, const std::string& display,
               const std::string& commands, const std::string& arguments);
    // Kills a program still running.
    ~XeloBeside();
    XeloBeside(const XeloBeside&) = delete;
    XeloBeside& operator=(const XeloBeside&) = delete;

    // What it printed so far.
    std::string output() const;
    // Waits until its output holds `text` (true) or the program ended or `seconds` passed.
    bool waitFor(const std::string& text, double seconds) const;
    // The first line of output starting with `prefix` after the text `after` (empty if none).
    std::string lineAfter(const std::string& prefix, const std::string& after = {}) const;
    // Waits for the program to end (killing it after `seconds`); its wait status.
    int finish(double seconds);
    const std::string& home() const { return home_; }
    // The program's process (the command execs it).
    int pid() const { return pid_; }

  private:
    int pid_ = -1;
    mutable bool ended_ = false;
    mutable int status_ = -1;
    std::string log_;
    std::string home_;
};
