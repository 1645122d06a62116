// What the 2D and 3D waterfall window controllers share.
// Sections: [items] [requests] [popups and fields] [tick] [window]
#include "desktop/spectrum2d/waterfall_window.h"

#include <algorithm>
#include <cstdio>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/color_animation.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_color.h"
#include "desktop/document/window_state.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

// ---- [items] ----------------------------------------------------------------------------------

const std::vector<std::string> kWaterfallSpeedItems = {
    "X 0.25", "X 0.5", "X 1",   "X 1.25", "X 1.67", "X 2",    "X 2.5",  "X 5",
    "X 10",   "X 20",  "X 100", "X 200",  "X 1000", "X 2000", "X 5000", "X 10000"};
const std::vector<std::string> kWaterfallViewItems = {"Normal View",
                                                      "Full View",
                                                      "Alpha 1.0",
                                                      "Alpha 0.8",
                                                      "Alpha 0.6",
                                                      "Alpha 0.4",
                                                      "Alpha 0.2",
                                                      "Alpha Animation 1.0 .. 0.0",
                                                      "Alpha Animation 1.0 .. 0.2",
                                                      "Alpha Animation 0.8 .. 0.4"};

namespace {

platform::Rect rectOf(const WindowFrame& f) { return platform::NSMakeRect(f.x, f.y, f.width, f.height); }
WindowFrame frameOf(const platform::Rect& r) {
    return {static_cast<float>(r.origin.x), static_cast<float>(r.origin.y), static_cast<float>(r.size.width),
            static_cast<float>(r.size.height)};
}

// Window-alpha animations 1..3: lower and upper bound.
struct AlphaRange {
    float low, high;
};
constexpr AlphaRange kAlphaRanges[3] = {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.4f, 0.8f}};

}  // namespace

void waterfallui::setText(platform::TextField* field, const char* format, double value) {
    if (!field) return;
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    field->setStringValue(text);
}

// ---- [requests] -------------------------------------------------------------------------------

WaterfallWindowController::WaterfallWindowController(const WaterfallProfile& profile)
    : WindowAlphaKeeper(*profile.alpha), profile_(profile) {
    timer_ = platform::RunLoop::main().scheduleTimer(static_cast<double>(1.0f / 30.0f), true,
                                                     platform::Timer::Action([this](platform::Timer& t) {
                                                         timerUpdateX();
                                                         if (restsWithoutWindow()) t.rest();
                                                     }));
}

bool WaterfallWindowController::restsWithoutWindow() const {
    const WaterfallProfile& p = profile_;
    const AnalysisWindowColor& colour = analysisWindowColors()[p.colourKind - 1];
    const int colourChanged = p.colourChanged ? *p.colourChanged : colour.changed;
    const int colourCount = p.colourCount ? *p.colourCount : colour.count;
    auto animating = [](int mode) { return mode >= 1 && mode <= 4; };
    return !myParentWindow && (AlphaAnime < 1 || AlphaAnime > 3) && *p.cancelRequests == 0 &&
           *p.requestAChanged == 0 && *p.requestACount == 0 && *p.requestBChanged == 0 &&
           *p.requestBCount == 0 && colourChanged == 0 && colourCount == 0 && !animating(*p.gainMode) &&
           !animating(*p.offsetMode);
}

WaterfallWindowController::~WaterfallWindowController() {
    if (timer_) timer_->invalidate();
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void WaterfallWindowController::setWframe(const WindowFrame& frame) {
    platform::logText("setWframe\n");
    *profile_.requestedFrame = frame;
    *profile_.frameRequested = 1;
}

void WaterfallWindowController::setBackgroundColorWellA(platform::Color c) {
    if (backgroundColorWell) backgroundColorWell->setColor(c);
    *profile_.keptColour = c;
    *profile_.keptColourPending = 1;
}

void WaterfallWindowController::requestSelection(int n) {
    *profile_.requestA = n;
    *profile_.requestACount = profile_.requestTicks;
}

void WaterfallWindowController::requestView(int n) {
    *profile_.requestB = n;
    *profile_.requestBCount = profile_.requestTicks;
}

// ---- [popups and fields] ----------------------------------------------------------------------

void WaterfallWindowController::select2(platform::Control*) {
    setSpeed(popup2 ? popup2->indexOfSelectedItem() : 0);
    platform::NotificationCenter::defaultCenter().post("setMovieSpeedNotification", this);
}

void WaterfallWindowController::select3(platform::Control*) {
    viewItem(popup3 ? popup3->indexOfSelectedItem() : 0);
}

void WaterfallWindowController::sendTextStartFrequencyField(platform::Control* sender) {
    const int points = fftp.load();
    const float scale =
        static_cast<float>(points / 128) / (static_cast<float>(SampleSpeed.load()) / 2.0f / 64.0f);
    float f = std::clamp(sender ? sender->floatValue() : 0.0f, 0.0f, 1000.0f);
    int bin = scene2d::whole(f * scale);
    const int highest = points / 2 - 64;
    if (bin > highest) {
        bin = highest;
        f = static_cast<float>(bin) / scale;
    }
    setStartBand(bin);
    if (displayHereStartFrequency) displayHereStartFrequency->setIntValue(scene2d::whole(f));
}

void WaterfallWindowController::setSpeedPopupMenu(int n) {
    if (popup2) popup2->selectItemAtIndex(n);
}

void WaterfallWindowController::timerStamp(int samples) {
    char text[32];
    scene2d::timeStampText(samples, SampleSpeed.load(), text, sizeof text);
    if (displayHereploop) displayHereploop->setStringValue(text);
}

void WaterfallWindowController::fillSourcePopup(const std::vector<std::string>& defaults,
                                                const std::vector<std::string> (&byConfig)[3]) {
    if (!popup) return;
    const int config = DeviceConfig.load();
    // Through the menu: the short lists repeat titles, and each position must stay.
    popup->removeAllItems();
    for (const std::string& title : config >= 0 && config <= 2 ? byConfig[config] : defaults)
        popup->menu().addItem(title);
    popup->selectItemAtIndex(0);
}

void WaterfallWindowController::fillSpeedAndViewPopups() {
    if (popup2) {
        popup2->removeAllItems();
        popup2->addItemsWithTitles(kWaterfallSpeedItems);
        popup2->selectItemAtIndex(tlongE.load());
    }
    if (popup3) {
        popup3->removeAllItems();
        popup3->addItemsWithTitles(kWaterfallViewItems);
    }
}

void WaterfallWindowController::viewItem(int n) {
    if (popup3) popup3->selectItemAtIndex(n);
    if (n > 1) *profile_.lastViewItem = n;
    static constexpr float kAlphas[5] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
    if (n == 0 || n == 1) {
        chooseView(n);
    } else if (n >= 2 && n <= 6) {
        AlphaAnime = 0;
        if (myParentWindow) myParentWindow->setAlphaValue(kAlphas[n - 2]);
    } else if (n >= 7 && n <= 10) {
        AlphaAnime = n - 6;
    } else {
        platform::logText("Invalid item\n");
    }
}

// ---- [tick] -----------------------------------------------------------------------------------

void WaterfallWindowController::alphaStep() {
    // The window gets the value clamped to 0..1; the running value goes a step beyond.
    if (AlphaAnime < 1 || AlphaAnime > 3) return;
    const AlphaRange& r = kAlphaRanges[AlphaAnime - 1];
    float& alpha = *profile_.alpha;
    float& delta = *profile_.alphaDelta;
    if (myParentWindow) myParentWindow->setAlphaValue(std::clamp(alpha, 0.0f, 1.0f));
    alpha += delta;
    if (alpha > r.high) delta = -0.01f;
    if (alpha < r.low) delta = 0.01f;
}

void WaterfallWindowController::requestsStep() {
    const WaterfallProfile& p = profile_;
    AnalysisWindowColor& kindColour = analysisWindowColors()[p.colourKind - 1];
    int& colourChanged = p.colourChanged ? *p.colourChanged : kindColour.changed;
    int& colourCount = p.colourCount ? *p.colourCount : kindColour.count;
    if (*p.cancelRequests == 1) {
        *p.requestAChanged = *p.requestACount = 0;
        *p.requestBChanged = *p.requestBCount = 0;
        colourChanged = colourCount = 0;
    }
    if (*p.requestAChanged || *p.requestACount > 0) {
        setDemoNumberA(*p.requestA);
        *p.requestAChanged = 0;
        *p.requestACount = std::max(0, *p.requestACount - 1);
    }
    if (*p.requestBChanged || *p.requestBCount > 0) {
        setDemoNumberB(*p.requestB);
        *p.requestBChanged = 0;
        *p.requestBCount = std::max(0, *p.requestBCount - 1);
    }
    if (colourChanged || colourCount > 0) {
        takeWindowColour();
        colourChanged = 0;
        colourCount = std::max(0, colourCount - 1);
    }
    *p.cancelRequests = 0;
}

void WaterfallWindowController::readoutsStep() {
    timerStamp(ploop.load());
    const int points = profile_.points ? profile_.points() : fftp.load();
    const int rate = profile_.rate ? profile_.rate() : SampleSpeed.load();
    if (displayHereFFTpoint) displayHereFFTpoint->setIntValue(points);
    if (displayHereSampleSpeed) displayHereSampleSpeed->setIntValue(rate);
    if (*profile_.openCount > 0)
        waterfallui::setText(
            displayHereFPS, "%.1f",
            static_cast<float>(*profile_.frameRate) / static_cast<float>(*profile_.openCount));
    if (points > 0)
        waterfallui::setText(displayHereFez, "%g", static_cast<float>(rate) / static_cast<float>(points));
}

void WaterfallWindowController::animateColours() {
    const WaterfallProfile& p = profile_;
    static constexpr double kGainTops[2] = {2.0, 5.0};
    double gain = *p.colourGain;
    stepColorAnimation(gain, *p.gainMode, 0.2, 0.2, kGainTops, 0.2, 0.2, *p.gainUp);
    *p.colourGain = static_cast<float>(gain);
    static constexpr float kOffsetTops[2] = {50.0f, 100.0f};
    stepColorAnimation(*p.colourOffset, *p.offsetMode, p.offsetStep, 2.0f, kOffsetTops, 0.0f, 0.0f,
                       *p.offsetUp);
}

// ---- [window] ---------------------------------------------------------------------------------

void WaterfallWindowController::setWindow(std::unique_ptr<platform::Window> window) {
    ownedWindow_ = std::move(window);
    myParentWindow = ownedWindow_.get();
}

void WaterfallWindowController::closeXWindow() { closeTheWindow(myParentWindow); }

void WaterfallWindowController::closeTheWindow(platform::Window* window) {
    if (!window) return;
    window->close();
    platform::logText("closeTheWindow\n");
}

void WaterfallWindowController::showTheWindow(platform::Window* window) {
    if (!window) return;
    if (!window->isVisible()) window->setFrame(window->frame());
    window->makeKeyAndOrderFront();
    *profile_.bounds = frameOf(window->frame());
}

void WaterfallWindowController::windowDidMove() {
    if (myParentWindow) *profile_.bounds = frameOf(myParentWindow->frame());
}

void WaterfallWindowController::countOpening(bool count) {
    if (count) ++*profile_.openCount;
    platform::logf(profile_.openTrace, *profile_.openCount);
    auto& center = platform::NotificationCenter::defaultCenter();
    observing_ = true;
    center.addObserver(this, profile_.updateNotification,
                       [this](const platform::Notification&) { timerUpdateX(); });
    center.addObserver(this, profile_.closeNotification,
                       [this](const platform::Notification&) { closeXWindow(); });
    if (*profile_.keptColourPending > 0) {
        if (backgroundColorWell && *profile_.keptColour) backgroundColorWell->setColor(**profile_.keptColour);
        *profile_.keptColourPending = 0;
    }
}

void WaterfallWindowController::presentWindow() {
    if (!myParentWindow) return;
    showTheWindow(myParentWindow);
    myParentWindow->didMove = [this](platform::Window&) { windowDidMove(); };
    myParentWindow->didResize = [this](platform::Window&) { windowDidMove(); };
    if (*profile_.frameRequested) {
        myParentWindow->setFrame(rectOf(*profile_.requestedFrame));
        *profile_.frameRequested = 0;
    }
    myParentWindow->setAlphaValue(std::clamp(*profile_.alpha, 0.0f, 1.0f));
    if (*profile_.front) myParentWindow->setLevel(platform::NSStatusWindowLevel);
}

void WaterfallWindowController::countClosing(bool count) {
    // One window closed: the count goes down by one, so the windows still open keep
    // their frame-rate readout and documents count them.
    if (count) *profile_.openCount = std::max(0, *profile_.openCount - 1);
    closed_ = true;
    platform::logf(profile_.openTrace, *profile_.openCount);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    observing_ = false;
    if (timer_) timer_->invalidate();
}

// ---- [building the windows] -------------------------------------------------------------------

namespace waterfallui {

platform::TextField* readout(platform::View& v, platform::Rect frame, const char* identifier) {
    auto* f = v.add<platform::TextField>(frame, "", false);
    f->setIdentifier(identifier);
    return f;
}

platform::TextField* caption(platform::View& v, platform::Rect frame, const char* text) {
    return static_cast<platform::TextField*>(v.addSubview(platform::TextField::label(frame, text)));
}

void addReadouts(platform::View& v, WaterfallWindowController& c, double y) {
    struct Readout {
        const char* caption;
        platform::TextField* WaterfallWindowController::*field;
        const char* identifier;
    };
    static constexpr Readout kReadouts[] = {
        {"Time", &WaterfallWindowController::displayHereploop, "ploopField"},
        {"FPS", &WaterfallWindowController::displayHereFPS, "FPSField"},
        {"Hz/bin", &WaterfallWindowController::displayHereFez, "FezField"},
        {"FFT", &WaterfallWindowController::displayHereFFTpoint, "FFTpointField"},
        {"Rate", &WaterfallWindowController::displayHereSampleSpeed, "SampleSpeedField"},
    };
    double x = 10;
    for (const Readout& r : kReadouts) {
        caption(v, platform::NSMakeRect(x, y, 50, 20), r.caption);
        c.*r.field = readout(v, platform::NSMakeRect(x + 50, y, 90, 22), r.identifier);
        x += 146;
    }
}

void addStartAndBackground(platform::View& v, WaterfallWindowController& c, double x, double y, double width,
                           platform::Color background) {
    caption(v, platform::NSMakeRect(x, y, 110, 20), "Start Hz");
    c.displayHereStartFrequency =
        v.add<platform::TextField>(platform::NSMakeRect(x + 110, y, width - 110, 22), "0");
    c.displayHereStartFrequency->setIdentifier("StartFrequencyField");
    c.displayHereStartFrequency->setAction(&c, &WaterfallWindowController::sendTextStartFrequencyField);
    y -= 30;
    caption(v, platform::NSMakeRect(x, y, 110, 20), "Background");
    c.backgroundColorWell =
        v.add<platform::ColorWell>(platform::NSMakeRect(x + 110, y, width - 110, 22), background);
    c.backgroundColorWell->setIdentifier("backgroundColorWell");
}

}  // namespace waterfallui
