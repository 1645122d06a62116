#pragma once
// What the two waterfall window controllers (the 2D "Waterfall Window" and the 3D
// "WaterfallBS Window") share: the 1/30 s tick's alpha animation, outside requests, window
// colour, readouts and colour animations; the speed and view popups; the start-frequency
// field; opening, moving and closing the window. Where the two differ the difference is a
// row of `WaterfallProfile` (their globals, counts and steps); what only one of them has
// stays in its own controller, reached through the virtual members below.
// Main thread only.
//
// Sections: [profile] [controller: requests, popups, tick steps, window, outlets]
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/display-kit/window_alpha.h"
#include "desktop/document/window_frame.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/runloop.h"

// ---- [profile] --------------------------------------------------------------------------------
struct WaterfallProfile {
    const char* openTrace;                       // printed with the open count on opening and closing
    int requestTicks;                            // ticks an outside request is applied on
    float offsetStep;                            // step of the colour-offset sawtooth (modes 1 and 2)
    int colourKind;                              // the window kind whose brain-note colour the tick takes
    int* openCount;                              // open windows of the kind
    WindowFrame* bounds;                         // the window's frame, kept for documents
    WindowFrame* requestedFrame;                 // a frame for the next opening ...
    int* frameRequested;                         // ... while this is 1
    float* alpha;                                // window alpha and the animations' running value
    float* alphaDelta;                           // step of the alpha animations
    std::optional<platform::Color>* keptColour;  // colour for the next opening ...
    int* keptColourPending;                      // ... while this is 1
    int* cancelRequests;                         // 1: the next tick drops every pending request
    int *requestA, *requestAChanged, *requestACount;  // outside source selection
    int *requestB, *requestBChanged, *requestBCount;  // outside view / transparency item
    int* lastViewItem;                                // last view/transparency item above 1, for documents
    float *colourGain, *colourOffset;                 // the colour animations' values ...
    int *gainMode, *offsetMode;                       // ... modes ...
    int *gainUp, *offsetUp;                           // ... and directions
    int* front;                                       // 1: open at the status window level
    double* frameRate;                                // the views' frame-rate meter
    const char* updateNotification;                   // runs one tick at once
    const char* closeNotification;                    // closes the window
    // Where the readouts' FFT size and rate come from and where a colour request waits;
    // none: the EEG analysis's, and the window kind's brain-note colour.
    int (*points)() = nullptr;
    int (*rate)() = nullptr;
    int* colourChanged = nullptr;
    int* colourCount = nullptr;
};

// The speed popup's and the view popup's items.
extern const std::vector<std::string> kWaterfallSpeedItems;
extern const std::vector<std::string> kWaterfallViewItems;

// ---- [controller] -----------------------------------------------------------------------------
class WaterfallWindowController : public WindowAlphaKeeper {
  public:
    // init: starts the 1/30 s tick.
    explicit WaterfallWindowController(const WaterfallProfile& profile);
    virtual ~WaterfallWindowController();
    WaterfallWindowController(const WaterfallWindowController&) = delete;
    WaterfallWindowController& operator=(const WaterfallWindowController&) = delete;
    const WaterfallProfile& profile() const { return profile_; }

    // ---- requests from other subsystems ----
    void setWframe(const WindowFrame& frame);
    void setBackgroundColorWellA(platform::Color c);
    // An outside source selection / view item, applied on the next `requestTicks` ticks.
    void requestSelection(int n);
    void requestView(int n);

    // ---- popups and fields ----
    void select2(platform::Control* sender);
    void select3(platform::Control* sender);
    void sendTextStartFrequencyField(platform::Control* sender);
    void setSpeedPopupMenu(int n);
    void timerStamp(int samples);
    // The source popup: the default items, replaced by the list of the device's channel
    // configuration 0..2 (a configuration outside keeps the default list).
    void fillSourcePopup(const std::vector<std::string>& defaults,
                         const std::vector<std::string> (&byConfig)[3]);
    void fillSpeedAndViewPopups();
    // The view/transparency item n: alphas and animations here; items 0 and 1 (the view)
    // through chooseView. Logs "Invalid item" for any other n.
    void viewItem(int n);

    // ---- tick ----
    virtual void timerUpdateX() = 0;
    // Without a window and with no request, alpha or colour animation pending, the next
    // tick would repeat this one until the main loop does something else: the tick rests.
    virtual bool restsWithoutWindow() const;
    void alphaStep();
    void requestsStep();
    void readoutsStep();
    void animateColours();

    // ---- window ----
    void setWindow(std::unique_ptr<platform::Window> window);
    platform::Window* window() const { return myParentWindow; }
    void closeXWindow();
    void closeTheWindow(platform::Window* window);
    void showTheWindow(platform::Window* window);
    void windowDidMove();
    // Opening: counts the window (unless its kind numbers its windows itself), observes
    // the update and close notifications.
    void countOpening(bool count = true);
    // Shows the window, applies a requested frame, the alpha and the front level.
    void presentWindow();
    // Closing: the count goes down by one (unless counted by the kind); observers and the
    // tick stop.
    void countClosing(bool count = true);
    // The tick has been stopped by the close.
    bool closing() const { return !timer_ || closed_; }

    // ---- accessors of the readouts ----
    platform::TextField* textploopField() const { return displayHereploop; }
    platform::TextField* textFPSField() const { return displayHereFPS; }
    platform::TextField* textFezField() const { return displayHereFez; }
    platform::TextField* textFFTpointField() const { return displayHereFFTpoint; }
    platform::TextField* textSampleSpeedField() const { return displayHereSampleSpeed; }
    platform::TextField* textStartFrequencyField() const { return displayHereStartFrequency; }
    platform::TextField* ploopField() const { return textploopField(); }
    platform::TextField* FPSField() const { return textFPSField(); }
    platform::TextField* FezField() const { return textFezField(); }
    platform::TextField* FFTpointField() const { return textFFTpointField(); }
    platform::TextField* SampleSpeedField() const { return textSampleSpeedField(); }
    platform::TextField* StartFrequencyField() const { return textStartFrequencyField(); }

    // ---- outlets (null where not connected, always in the shared instance) ----
    platform::PopUpButton* popup = nullptr;
    platform::PopUpButton* popup2 = nullptr;
    platform::PopUpButton* popup3 = nullptr;
    platform::ColorWell* backgroundColorWell = nullptr;
    platform::Window* myParentWindow = nullptr;
    platform::TextField *displayHereploop = nullptr, *displayHereFPS = nullptr, *displayHereFez = nullptr,
                        *displayHereFFTpoint = nullptr, *displayHereSampleSpeed = nullptr;
    platform::Button* setFFT512Band = nullptr;
    platform::TextField* displayHereStartFrequency = nullptr;

    int popupselectX = 0;
    int alphaZ = 0;
    int AlphaAnime = 0;  // 0 none, 1 "1.0 .. 0.0", 2 "1.0 .. 0.2", 3 "0.8 .. 0.4", 4 none

  protected:
    // What differs in kind, not only in data.
    virtual void setDemoNumberA(int n) = 0;   // apply an outside selection
    virtual void setDemoNumberB(int n) = 0;   // apply an outside view item
    virtual void chooseView(int n) = 0;       // view items 0 and 1
    virtual void takeWindowColour() = 0;      // the brain-note colour into the well and view
    virtual void setSpeed(int index) = 0;     // the speed popup's choice to the view
    virtual void setStartBand(int band) = 0;  // the start-frequency band to the view

  private:
    const WaterfallProfile& profile_;
    std::shared_ptr<platform::Timer> timer_;
    std::unique_ptr<platform::Window> ownedWindow_;
    bool observing_ = false;
    bool closed_ = false;
};

// ---- [building the windows] -------------------------------------------------------------------
namespace waterfallui {

// A readout's text: `format` with one number; nothing without a field.
void setText(platform::TextField* field, const char* format, double value);

template <class Controller, class Action>
platform::Button* pushButton(platform::View& v, platform::Rect frame, const char* title, int tag,
                             Controller* c, Action action,
                             platform::ButtonType type = platform::ButtonType::MomentaryPush) {
    auto* b = v.add<platform::Button>(frame, title, type);
    b->setIdentifier(title);
    b->setTag(tag);
    b->setAction(c, action);
    return b;
}
platform::TextField* readout(platform::View& v, platform::Rect frame, const char* identifier);
platform::TextField* caption(platform::View& v, platform::Rect frame, const char* text);
// The five readouts (time, frame rate, resolution, FFT points, rate) in a row at height y.
void addReadouts(platform::View& v, WaterfallWindowController& c, double y);
// The start-frequency field and the background colour well, one above the other from y down.
void addStartAndBackground(platform::View& v, WaterfallWindowController& c, double x, double y, double width,
                           platform::Color background);

// The open windows of one controller kind, oldest first: a window's controller lives until
// its close has run its course.
template <class Controller>
std::vector<std::unique_ptr<Controller>>& openWindows() {
    static std::vector<std::unique_ptr<Controller>> windows;
    return windows;
}
template <class Controller>
void keepOpen(std::unique_ptr<Controller> controller) {
    Controller* c = controller.get();
    c->window()->willClose = [c](platform::Window&) {
        c->windowWillClose();
        auto& windows = openWindows<Controller>();
        for (auto it = windows.begin(); it != windows.end(); ++it) {
            if (it->get() != c) continue;
            std::shared_ptr<Controller> closing(std::move(*it));
            windows.erase(it);
            platform::RunLoop::main().perform([closing] {});
            break;
        }
    };
    openWindows<Controller>().push_back(std::move(controller));
}

}  // namespace waterfallui
