#pragma once
// The four-drawer window controller: a left drawer from the window's interface, a bottom
// drawer and two drawers sharing the right edge made in code. It keeps the bottom and
// right drawers placed when the window is resized and the two right drawers' widths
// adding up to 300 when the user resizes one. The copies differ by a table row.
// Main thread only.
#include <cstddef>

#include "platform/appkit/window.h"

namespace platform {
class Control;
}

struct DrawerControllerProfile {
    const char* className;
    platform::Size leftMinimum;
    platform::Size leftMaximum;
    // Whether awakeFromNib makes and places the bottom and right drawers too.
    bool makesAllDrawers;
    // Where the bottom drawer ends, from the window's left end.
    double bottomEnd = 270;
};
extern const DrawerControllerProfile kDrawerControllers[8];
// The sound players' row (desktop/sound-players/AMDrawerSoundController.h).
inline constexpr int kSoundPlayerDrawerRow = 5;

class FourDrawerController {
  public:
    explicit FourDrawerController(const DrawerControllerProfile& profile) : profile_(&profile) {}
    virtual ~FourDrawerController() = default;
    const DrawerControllerProfile& profile() const { return *profile_; }

    // Outlets the interface connects.
    platform::Window* myParentWindow = nullptr;
    platform::Drawer* leftDrawer = nullptr;
    // Made in code; null until then (every action on an absent drawer does nothing).
    platform::Drawer* bottomDrawer() const { return bottom_; }
    platform::Drawer* upperRightDrawer() const { return upperRight_; }
    platform::Drawer* lowerRightDrawer() const { return lowerRight_; }

    void awakeFromNib();
    void setupLeftDrawer();
    void setupBottomDrawer();
    void setupUpperRightDrawer();
    void setupLowerRightDrawer();

    void openLeftDrawer(platform::Control* sender);
    void closeLeftDrawer(platform::Control* sender);
    void toggleLeftDrawer(platform::Control* sender);
    void toggleLeftXDrawer(platform::Control* sender);
    // As toggleLeftDrawer, but an opening drawer goes where it fits on the screen (see
    // placeDrawerOnScreen).
    void toggleLeftDrawerOnScreen(platform::Control* sender);
    void openBottomDrawer(platform::Control* sender);
    void closeBottomDrawer(platform::Control* sender);
    void toggleBottomDrawer(platform::Control* sender);
    void openUpperRightDrawer(platform::Control* sender);
    void closeUpperRightDrawer(platform::Control* sender);
    void toggleUpperRightDrawer(platform::Control* sender);
    void openLowerRightDrawer(platform::Control* sender);
    void closeLowerRightDrawer(platform::Control* sender);
    void toggleLowerRightDrawer(platform::Control* sender);

    // The bottom drawer runs from 50 points to the profile's end from the window's left end.
    void setBottomDrawerOffsets();
    // The upper right drawer takes the top half of the right edge less 50 points at the
    // top, the lower one the bottom half less 50 points at the bottom.
    void setRightDrawerOffsets();
    // The parent window's resize notification.
    void windowDidResize();
    // The right drawers' delegate: widths rounded up to tens, kept within 50..250, and
    // the other right drawer takes the rest of 300.
    platform::Size drawerWillResizeContents(platform::Drawer& sender, platform::Size requested);

  private:
    platform::Drawer* makeDrawer(platform::Size contentSize, platform::RectEdge edge);
    const DrawerControllerProfile* profile_;
    platform::Drawer* bottom_ = nullptr;
    platform::Drawer* upperRight_ = nullptr;
    platform::Drawer* lowerRight_ = nullptr;
};

// Makes the drawer's preferred edge one where it fits on the screen beside its window: its
// own edge when there is room, else the opposite one; with room on neither side the window
// moves away from the drawer's own edge just enough (when window and drawer fit the screen
// together), else the drawer takes the side with more room.
void placeDrawerOnScreen(platform::Drawer& drawer);

// The copies, by their class names.
class AM3DSpectrumController : public FourDrawerController {
  public:
    AM3DSpectrumController() : FourDrawerController(kDrawerControllers[0]) {}
};
class AM2DSpectrumController : public FourDrawerController {
  public:
    AM2DSpectrumController() : FourDrawerController(kDrawerControllers[1]) {}
};
// The wave-mesh window's copy: all four drawers at wake-up, the left one 100 x 100 to
// 400 x 400, the bottom one ending 670 points short of the window's right end.
class AMnewaveController : public FourDrawerController {
  public:
    AMnewaveController() : FourDrawerController(kDrawerControllers[6]) {}
};
// The sound waterfall window's copy: as the 2D waterfall's, the left drawer 230 x 230 to 300 x 300.
class AM2DSpectrumSoundController : public FourDrawerController {
  public:
    AM2DSpectrumSoundController() : FourDrawerController(kDrawerControllers[7]) {}
};
class AMEEGSpectrumController : public FourDrawerController {
  public:
    AMEEGSpectrumController() : FourDrawerController(kDrawerControllers[2]) {}
};
// The movie window's copy: its left drawer only, and a trace line when it goes.
class AMDrawerController : public FourDrawerController {
  public:
    AMDrawerController() : FourDrawerController(kDrawerControllers[3]) {}
    ~AMDrawerController() override;
};

// The phone link window's drawers: the left drawer opens and closes when the phone sends its
// "Menu" command ("needtoggleDrawerNotification").
class AMDrawerSoundControllerX : public FourDrawerController {
  public:
    AMDrawerSoundControllerX();
    ~AMDrawerSoundControllerX() override;
    void needtoggleDrawer();
    void timerUpdate() {}
};

// Makes the phone link window's drawers with this controller (the network layer's hook).
void installPhoneLinkDrawers();
