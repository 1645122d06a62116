#pragma once
// The launch and the quit of one build. The main build's are this class as it stands; a
// sound instance's edition (desktop/instances) overrides the steps in which it departs:
// it makes its own "Untitled" note at the start-up, opens no raw-wave window, quits only
// itself and keeps its window counters through a close-all. The program entry chooses the
// edition before the launch. Main thread only.
#include <string>
#include <string_view>

class AMAppController;
class Xelo4DrawAppDelegate;

// How a movie recording works with the outside player.
struct MovieRecordingStyle {
    // The file the player records into, in the Movies folder; removed before a recording.
    const char* playerMovie;
    // Every player window is closed before a recording (else only while the menu's "show
    // only one movie window" is on).
    bool alwaysClosesPlayerWindows;
    // The player saves the recording by itself when told to stop: no close, wait or save
    // before the movie is renamed.
    bool playerSavesItself;
};

class ShellEdition {
  public:
    virtual ~ShellEdition() = default;

    // The last step of the start-up sequence (after "firstTimeRunAplication").
    virtual void afterStartUp(int flag);
    virtual void applicationDidFinishLaunching(Xelo4DrawAppDelegate& delegate);
    virtual void applicationWillTerminate();

    // The quit commands and the window closing of the application controller.
    virtual void QuitXelo(AMAppController& c);
    virtual void QuitXelowithoutASKandResore(AMAppController& c);
    virtual void QuitXelowithoutASK(AMAppController& c);
    virtual void SaveAllQuitXelo(AMAppController& c);
    virtual void closeAllWindow(AMAppController& c);
    virtual void MenucloseAllRerizEreriWindow(AMAppController& c);
    // The sound monitor control window's close-all of the numbered sound windows.
    virtual void closeMonitorSoundWindows(AMAppController& c);

    // Whether the main menu keeps the item of this title (a build without protocol
    // windows leaves their items out).
    virtual bool keepsMenuItem(std::string_view title) const;
    // The title the main menu shows for a menu or item of its tables: the table's own in the
    // main build; a sound instance names itself in the first menu ("About XelosoundC").
    virtual std::string menuTitle(std::string_view title) const;

    virtual const MovieRecordingStyle& movieRecording() const;

    // The build's saved window state folder as a Mac path ("~/Library/Saved Application
    // State/<folder>/"), which every launch write-protects.
    virtual std::string savedStateMacPath() const;
};

// The edition in use: the main build's unless the program entry chose another.
ShellEdition& shellEdition();
// Null puts the main build's back (tests). The edition must outlive its use.
void setShellEdition(ShellEdition* edition);

// The alert of the Quit command; true when the user chose OK.
bool askQuit();
// Scripts to a program by name, with two blanks after "application" as the quit commands
// write them: close its first document, save it, quit it.
std::string closeFirstDocumentScript(std::string_view application);
std::string saveFirstDocumentScript(std::string_view application);
std::string quitScript(std::string_view application);
