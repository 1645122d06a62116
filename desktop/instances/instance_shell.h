#pragma once
// The sound instance's launch, quit and window closing. An instance scripts only itself
// (under its profile's application name) and, at termination, the flight-scene program:
// it never scripts the main program or another instance from these steps. Main thread.
#include "desktop/instances/profile.h"
#include "desktop/shell/shell_edition.h"

namespace instances {

class InstanceShellEdition final : public ShellEdition {
  public:
    explicit InstanceShellEdition(const InstanceProfile& profile) : profile_(profile) {}

    // Makes the "Untitled" note after the start-up sequence (flag 0).
    void afterStartUp(int flag) override;
    // The launch: no raw-wave window; the "Untitled" pair again unless a note opened it.
    void applicationDidFinishLaunching(Xelo4DrawAppDelegate& delegate) override;
    // Note-offs of the active MIDI set-ups, the flight scene asked to quit, then itself.
    void applicationWillTerminate() override;

    // The quit commands test and clear the instance's own run flag and quit only itself.
    void QuitXelo(AMAppController& c) override;
    void QuitXelowithoutASKandResore(AMAppController& c) override;
    void QuitXelowithoutASK(AMAppController& c) override;
    void SaveAllQuitXelo(AMAppController& c) override;
    // Closes every window and puts the fourteen open-window counters back as they were.
    void closeAllWindow(AMAppController& c) override;
    // Closes the numbered sound windows; quits no instance.
    void MenucloseAllRerizEreriWindow(AMAppController& c) override;
    // Raw wave, bar graph, waterfall and composition graph (windows 2 and 1 of each), then
    // the table window; the counters stay as they are.
    void closeMonitorSoundWindows(AMAppController& c) override;

    // No protocol-window items.
    bool keepsMenuItem(std::string_view title) const override;
    // The first menu and its items carry the instance's name: "XelosoundC", "About
    // XelosoundC", "Quit XelosoundC"; its Quit command asks, then quits this instance alone.
    std::string menuTitle(std::string_view title) const override;
    // The player's own "Movie Recording.mov", its other windows left open unless the menu
    // asks, and no wait at the stop.
    const MovieRecordingStyle& movieRecording() const override;
    // The profile's own saved-state folder.
    std::string savedStateMacPath() const override;

  private:
    void untitledPair() const;
    const InstanceProfile& profile_;
};

}  // namespace instances
