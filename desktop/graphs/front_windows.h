#pragma once
// Front windows: small borderless clear windows at the status level that float the traces or
// bars of two channels, dragged by their content, with a transparency and a gain slider. Two
// kinds from one design, a profile row each: the EEG kind ("AMRoundWindow", "Round Brain",
// modes 0..7; "AMRoundWindowB" is the same window) and the sound-brain kind
// ("AMRoundRerizEreriWindow", "Round RerizEreri", modes 0..3). Each load makes a window, its
// view (the window's content and delegate) and a controller (sliders, 1/30 s redraw).
// Windows take slots 1..11 in the order they are set up; the slots' frames, modes and gain
// are process-wide and saved with brain notes. Main thread only.
//
// Sections: [profile] [view] [window] [controller]
#include <memory>
#include <optional>
#include <string>

#include "desktop/document/window_frame.h"
#include "platform/appkit/appkit.h"
#include "platform/quartz/canvas2d.h"

namespace platform {
class Timer;
}

// [profile] -----------------------------------------------------------------------------------

enum class FrontKind : int { Brain = 0, RerizEreri = 1 };

// The process-wide state of one kind.
struct FrontGlobals {
    int* windowMode;            // WindowModeX: the mode the next window takes
    int* openCount;             // OpenRoundBrain: windows counted open, the last one's slot
    int* numberList;            // RoundBrainWindowNumberList[12]
    WindowFrame* frames;        // AMRoundBrainWindow[12]
    int* modes;                 // RoundBrainMode
    float* gains;               // RawDisplayGain: [1] drawn with, [0] shown when reopened
    float* gainX;               // RawDisplayGainX: what the gain sliders show
    platform::Rect* lastFrame;  // AMRoundWindow: the rectangle last given to setWframe
};

struct FrontTraces {
    const char *dealloc, *closeTheWindow, *gain, *willClose, *becameMain, *didMove;
    const char *opened, *fromBrainNote, *numbered;
};

struct FrontProfile {
    FrontKind kind;
    const char* title;
    const char* gainNotification;
    const FrontGlobals* globals;
    int maxMode;
    const char* images[8];  // by mode; null: none
    bool sound;             // frame beside the sound monitor, analysis held off during set-up,
                            // the drawing rectangle as it is (the EEG kind widens it by 2.1)
    FrontTraces traces;
};
extern const FrontProfile kFrontProfiles[2];
constexpr int kFrontSlots = 12;

class AMRoundController;

// [view] --------------------------------------------------------------------------------------

// AMRoundCustomView / AMRoundRerizEreriCustomView. The shared instance (no window) serves the
// class-wide operations.
class FrontWindowView : public platform::QuartzView {
  public:
    FrontWindowView(const FrontProfile& profile, platform::Rect frame = {});
    const FrontProfile& profile() const { return *profile_; }

    // Class-wide: the mode of the next window; the frame a reopened window goes to; the gain.
    void drawRectWindowMode(int mode) { *profile_->globals->windowMode = mode; }
    void setWframe(platform::Rect frame) { *profile_->globals->lastFrame = frame; }
    void SetGainX_setWindowN(float gain, int n);

    // The set-up, once the window, view and controller exist.
    void awakeFromNib();
    void drawRect(platform::Canvas2D& context, platform::Rect dirty) override;
    // The slot of this view's window, 1..12 (1 when it has none or is not listed).
    int windowListReturn() const;
    void windowListRenumber(int number);
    void showTheWindow(platform::Window* w);
    void windowWillClose();
    void windowDidMove();
    void windowDidBecomeMain();

    // Mouse events of the content go to the window (moving, the close spot).
    void mouseDown(const platform::Event& e) override;
    void mouseDragged(const platform::Event& e) override;

    int BrainWindow = 0;  // this window's drawing mode
    std::optional<platform::Color> cursorColor{platform::Color{1, 0.2, 0.2, 1}};
    const platform::ImageRGBA* circleImage = nullptr;
    const platform::ImageRGBA* pentaImage = nullptr;

  private:
    const FrontProfile* profile_;
};

// [window] -------------------------------------------------------------------------------------

// AMRoundCustomWindow / AMRoundRerizEreriCustomWindow: always borderless, clear, not opaque,
// with a shadow, at the status level.
class FrontWindow : public platform::Window {
  public:
    explicit FrontWindow(platform::Rect contentRect, std::string title);
    bool canBecomeKeyWindow() const { return true; }
    // The close spot and the start of a drag (window coordinates).
    void mouseDown(const platform::Event& e);
    void mouseDragged(const platform::Event& e);
    void closeWindowX(platform::Control*) { closeWindow(); }
    void closeWindow() { close(); }

    platform::Point initialLocation;
};

// [controller] ---------------------------------------------------------------------------------

// AMRoundController / AMRoundRerizEreriController: the two sliders and the redraw timer.
class AMRoundController {
  public:
    explicit AMRoundController(const FrontProfile& profile);
    ~AMRoundController();
    AMRoundController(const AMRoundController&) = delete;
    AMRoundController& operator=(const AMRoundController&) = delete;

    void timerUpdate();
    void changeTransparency(platform::Control* sender);
    void SetAlpha(float alpha);
    void changeDisplaiGain(platform::Control* sender);
    void SetGain(float gain);
    void setRawGain();
    void closeWindow(platform::Control*) { closeXWindow(); }
    const FrontProfile& profile() const { return *profile_; }
    void stop();
    void closeXWindow() { closeTheWindow(itsWindow.get()); }
    void closeTheWindow(platform::Window* w);

    std::unique_ptr<FrontWindow> itsWindow;
    FrontWindowView* view = nullptr;
    platform::Slider* setAlpha = nullptr;
    platform::Slider* setGain = nullptr;

  private:
    const FrontProfile* profile_;
    std::shared_ptr<platform::Timer> timer_;
};

// The class-wide views of the two kinds.
FrontWindowView& sharedFrontView(FrontKind kind);
// Open front windows of a kind, in the order they were made.
std::vector<AMRoundController*> openFrontControllers(FrontKind kind);
// The builders "AMRoundWindow", "AMRoundWindowB" and "AMRoundRerizEreriWindow".
void registerFrontWindowInterfaces();
