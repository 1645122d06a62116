#pragma once
// The application delegate: the one-time start-up sequence, the launch and the
// termination. The class keeps no state; the process-wide flag applicationisOpened
// guards the start-up sequence, so it runs once whichever launch path comes first
// (a plain launch, or the document reader when the program starts by opening a note).
// Main thread only.
#include <map>
#include <string>
#include <vector>

namespace platform {
class Control;
}

class Xelo4DrawAppDelegate {
  public:
    static Xelo4DrawAppDelegate& sharedXelo4DrawAppDelegate();

    // The start-up sequence; callers send it only while applicationisOpened is 0.
    void initAPstart(int flag);
    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    // Menu actions.
    void showToolPaletteAction(platform::Control* sender);
    void showInspectorPanelAction(platform::Control* sender);
    void showGridPanelAction(platform::Control* sender);
    void selectArrowToolAction(platform::Control* sender);
    void showPreferencesPanelAction(platform::Control*) {}

    // User defaults (the program stores no setting through them).
    std::string defaultObjectForKey(const std::string& key) const;
    void setDefaultObject(const std::string& object, const std::string& key);
    void removeDefaultObjectForKey(const std::string& key);
    void registerDefaultObjects(const std::vector<std::string>& objects,
                                const std::vector<std::string>& keys);

    // The scripts of the launch and the termination, in the order they run.
    static const char* const kCloseUntitledScript;
    static const char* const kNewUntitledScript;
    static const char* const kQuitScripts[4];

  private:
    std::map<std::string, std::string> defaults_, registered_;
};

// The folder of the program's saved window state ("~/Library/Saved Application State/
// com.tandor.Xelo.savedState/" mapped, the build's own folder in a sound instance); every
// launch makes it read-only when it exists.
std::string savedStateFolder();
// Takes the write permission of the saved-state folder away (a permission change, no shell).
void writeProtectSavedState();
// One step name to the shell's trace hook (tests compare the trace).
void shellTrace(const char* step);
