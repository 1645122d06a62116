#pragma once
// The connection-lost monitor window (layout "AMshowMSxxx"). The battery poll opens it
// when the device stops answering; it shows where the recording paused, spins until
// "setCloseShowMSWindowXNotification" arrives, then shows where recording went on and
// closes. When it goes away, showConnectionMonitorWindow drops to 0. Main thread only.
#include <memory>
#include <string>

#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"

extern const char* const setCloseShowMSWindowXNotification;
extern const char* const setStartRecordVideoandBrainwaveNotification;

class AMshowMS {
  public:
    // Loads a new monitor (replacing an earlier one) and brings it up. Null when the
    // layout cannot be loaded ("Failed to load MainshowMS.nib" is logged and beeps).
    static AMshowMS* show();
    // The monitor loaded last, or null.
    static AMshowMS* current();
    // Registers the layout "AMshowMSxxx" (the program and tests call it once).
    static void registerInterface();

    AMshowMS() = default;
    ~AMshowMS();
    AMshowMS(const AMshowMS&) = delete;
    AMshowMS& operator=(const AMshowMS&) = delete;

    void awakeFromNib();
    void closeShowMSWindowX();                       // the notification's handler
    void closeWindowXXX(platform::Control* sender);  // the close button
    // Closes the window and prints "closeXWindow AMshowMS".
    void closeXWindow();
    void closeTheWindow(platform::Window* w);
    // Brings the window up with its own frame when it is not visible.
    void showTheWindow(platform::Window* w);
    void windowWillClose();
    // A move or resize makes the window's frame the capture rectangle (SelectSizeR).
    void windowDidMove();
    void windowDidResize();
    // The recording time of a sample index, " %02d:%02d:%02d.%03d" (the length is not used).
    void timerStamp(int samples, int maxT);

    std::unique_ptr<platform::Window> window;
    platform::Button* setCloseWinodw = nullptr;
    // The four message lines: what happened, what it waits for, the label and the time.
    platform::TextField *DisnnectMS = nullptr, *WaitingMS = nullptr, *PauseStartMS = nullptr,
                        *TimepointMS = nullptr;
    platform::ProgressIndicator* progressIndicator = nullptr;
    std::string currentTimePointTextStr;  // the recording time when the window opened
};
