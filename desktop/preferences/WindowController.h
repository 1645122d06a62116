#pragma once
// The Preferences window: one window with a tab view whose every tab carries one settings
// pane, each pane loaded from its own interface file the first time its tab is selected in
// that window. Every load of the interface "Preferences" (or "PreferencesMIDIpeak",
// "PreferencesMIDIrhythm") makes a new window with a new WindowController, so several
// can be open; each is titled after the pane it was opened for, then after the tab chosen in
// it, cascades by a slot number and reports its frame (boundsPreference).
//
// The class-wide instance (sharedWindowController()) has no window: openers use it to pass
// the tab and the frame for the next window through process-wide values, which the
// controller made by the interface reads when it wakes. A window controller lives until
// its window has closed; it then releases itself at the next turn of the main run loop.
//
// Main thread only.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "desktop/document/window_frame.h"

namespace platform {
class Button;
class Control;
class TabView;
class TextField;
class View;
class Window;
}  // namespace platform

class WindowController;

// One row per tab: the value of TabNX that asks for it, the tab's identifier, the window
// title, the pane's interface file and the pane field (the tab's slot in the controller).
struct PreferenceTab {
    int number;
    const char* identifier;
    const char* title;
    const char* paneFile;
    int pane;  // 0.._enterTextNibView, ..., 8 _setExternalPortView
};
inline constexpr int kPreferencePanes = 9;
extern const PreferenceTab kPreferenceTabs[10];
// The row for a TabNX value; null for a number without a tab.
const PreferenceTab* preferenceTab(int number);

// The owner of one loaded pane interface: it holds the pane object the interface made and
// the pane's top view until the window installs it. A pane interface registered for this
// owner type hands both over with hold(); the transport panes' interfaces are reached
// through their own classes.
class SubViewController {
  public:
    // Loads the pane interface nibName for the window controller owner (not kept alive by
    // this object). A failed load logs "Failed to load NAME.nib" and leaves no view.
    SubViewController(std::string_view nibName, WindowController* owner);
    ~SubViewController();
    SubViewController(const SubViewController&) = delete;
    SubViewController& operator=(const SubViewController&) = delete;

    // The pane's top view: until the window installs it (takeView), then the installed one.
    platform::View* view() const { return view_; }
    std::unique_ptr<platform::View> takeView() { return std::move(ownedView_); }
    WindowController* owner() const { return owner_; }
    platform::TextField* ownerTextField() const;
    platform::TextField* ownerTextFieldB() const;
    // What a pane interface calls: the pane object to keep and its top view.
    void hold(std::shared_ptr<void> pane, std::unique_ptr<platform::View> view);
    template <class Pane>
    Pane* pane() const {
        return static_cast<Pane*>(pane_.get());
    }

  private:
    WindowController* owner_;
    std::shared_ptr<void> pane_;
    std::unique_ptr<platform::View> ownedView_;
    platform::View* view_ = nullptr;
};

class WindowController {
  public:
    // The class-wide instance (no window).
    static WindowController& sharedWindowController();
    // init: clears the slots once per process (initAllRect); no pane loaded.
    WindowController();
    // Releases the panes, then the window; prints "dealloc".
    ~WindowController();
    WindowController(const WindowController&) = delete;
    WindowController& operator=(const WindowController&) = delete;

    // ---- Settings for the next window (on the class-wide instance) -------------------------
    void setTabN(int tab) const;
    void setWframe(const WindowFrame& frame) const;
    // Runs setTheXWindow with the receiver's own window (none on the class-wide instance).
    void setTheWindow(int smallWindow);

    // ---- The window made by the interface ----------------------------------------------------
    void initAllRect();
    void awakeFromNib();
    // tabView:didSelectTabViewItem: with the item at index of the tab view.
    void tabViewDidSelect(int index);
    std::unique_ptr<SubViewController> viewFromNibWithName(std::string_view name);
    void showTheWindow(platform::Window* window);
    int getTheWindowNumber(const platform::Window* window) const;
    void setTheXWindow(platform::Window* window, int smallWindow);
    void SmallWindow(platform::Control* sender);
    void setSmallWindow(int state) { setTheWindow(state); }
    void setSmallWindowX(int state) { setTheWindow(state); }
    void windowWillClose();
    void windowDidMove();
    void windowDidResize() { windowDidMove(); }
    void PreferenceCloseWindowX() { closeXWindow(); }
    void closeXWindow();
    void closeTheWindow(platform::Window* window);

    platform::TextField* textField() const { return displayTextHere; }
    platform::TextField* textFieldB() const { return displayTextHereB; }
    platform::Window* pWindowX() const { return pWindow.get(); }

    // The pane loaded for a pane field (0..8), or null.
    const SubViewController* paneAt(int pane) const { return panes_[static_cast<size_t>(pane)].get(); }
    int tabViewItemidentifier = 0;  // number of the tab whose pane was put in place last

    // ---- Outlets -------------------------------------------------------------------------------
    platform::TextField *displayTextHere = nullptr, *displayTextHereB = nullptr;
    platform::TabView* multipleNibTabView = nullptr;
    platform::Button* setSmallWindowBox = nullptr;  // the small-window check box (setSmallWindow)
    std::unique_ptr<platform::Window> pWindow;

    // The controllers the interfaces made that have not been released yet.
    static int liveControllers();
    // The controller of a window an interface made (null for any other window).
    static WindowController* ofWindow(const platform::Window* window);
    // Makes one for an interface to fill (the controller keeps itself alive).
    static WindowController& make();

  private:
    std::array<std::unique_ptr<SubViewController>, kPreferencePanes> panes_;
    bool released_ = false;
    bool opened_ = false;  // awakeFromNib has run: the title follows the chosen tab
};

// Registers the interfaces "Preferences", "PreferencesMIDIpeak" and "PreferencesMIDIrhythm"
// and the preference panes "SetFFT", "SetDisplay" and "SetPreSet". Main thread; idempotent.
void registerPreferencesInterfaces();
