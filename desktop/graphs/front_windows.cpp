// Front windows: [profiles] [images] [view] [window] [controller] [builders]
#include "desktop/graphs/front_windows.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/rawwave.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/front_state.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/AM2DBarGraphView.h"
#include "desktop/graphs/AMRawwaveGraphView.h"
#include "desktop/graphs/front_globals.h"
#include "desktop/graphs/globals.h"
#include "desktop/graphs/hooks.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/paths/paths.h"

using platform::NSMakeRect;

// [profiles] ----------------------------------------------------------------------------------

namespace {

const FrontGlobals kBrainGlobals{&WindowModeX,       &OpenRoundBrain, RoundBrainWindowNumberList,
                                 AMRoundBrainWindow, RoundBrainMode,  RawDisplayGain,
                                 &RawDisplayGainX,   &AMRoundWindow};
const FrontGlobals kSoundGlobals{
    &RerizEreriWindowModeX,     &OpenRoundRerizEreri, RoundRerizEreriWindowNumberList,
    AMRoundRerizEreriWindow,    RoundRerizEreriMode,  RawRerizEreriDisplayGain,
    &RawRerizEreriDisplayGainX, &AMRoundRerizEreri};

constexpr platform::Rect kFirstFrame{{240, 300}, {570, 237}};

}  // namespace

const FrontProfile kFrontProfiles[2] = {
    {FrontKind::Brain,
     "Round Brain",
     setRoundRawGainNotification,
     &kBrainGlobals,
     7,
     {"Xeloa1", "Xeloc", "Xelod", "Xeloe", nullptr, "Xeloa1", "Xelod", "Xeloe"},
     false,
     {"dealloc Front Rawwave\n", "closeTheWindow AMRoundController\n",
      "RawDisplayGain =%f  windowListReturn = %d\n", "windowWillClose Round Brain\n",
      "windowDidBecomeMain round brain\n", "Round Brain wave windowDidMove i %d\n",
      "OpenRoundBrain AMRoundCustomView awakeFromNib=%d\n", "openFromBrainNote AMRoundBrainWindowX = %d\n",
      "int RoundwindowNumberBrain  = %d   OpenRoundBrain = %d \n"}},
    {FrontKind::RerizEreri,
     "Round RerizEreri",
     setRoundRerizEreriRawGainNotification,
     &kSoundGlobals,
     3,
     {"Xeloa1", "Xeloc", "Xelod", "Xeloe"},
     true,
     {"deallocRoundRerizEreriRawwave\n", "closeTheWindow AMRoundRerizEreriController\n",
      "RawRerizEreriDisplayGain =%f  windowListReturn = %d\n", "windowWillClose Round RerizEreri\n",
      "windowDidBecomeMain round rerizEreri\n", "Round RerizEreri windowDidMove i %d\n",
      "OpenRoundRerizEreri=%d\n", "openFromBrainNote AMRoundRerizEreriWindowX = %d\n",
      "int RoundwindowNumberRerizEreri  = %d   OpenRoundRerizEreri = %d \n"}},
};
static_assert(std::size(kFrontProfiles) == 2);

// [images] --------------------------------------------------------------------------------------

namespace {
// The pictures of resources/Images, read once; null for a missing one.
const platform::ImageRGBA* bundleImage(const char* name) {
    static std::map<std::string, std::optional<platform::ImageRGBA>> cache;
    if (!name) return nullptr;
    auto it = cache.find(name);
    if (it == cache.end()) {
        std::optional<platform::ImageRGBA> image;
        if (auto path = platform::paths::resourcePath(name, "png", "Images"))
            image = platform::readPNG(path->string());
        it = cache.emplace(name, std::move(image)).first;
    }
    return it->second ? &*it->second : nullptr;
}

WindowFrame frameOf(platform::Rect r) {
    return {static_cast<float>(r.origin.x), static_cast<float>(r.origin.y), static_cast<float>(r.size.width),
            static_cast<float>(r.size.height)};
}
platform::Rect rectOf(const WindowFrame& f) { return NSMakeRect(f.x, f.y, f.width, f.height); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
template <class... Args>
void trace(const char* format, Args... args) {
    platform::logf(format, args...);
}
#pragma GCC diagnostic pop

}  // namespace

// [view] ----------------------------------------------------------------------------------------

FrontWindowView::FrontWindowView(const FrontProfile& profile, platform::Rect frame)
    : QuartzView(frame), profile_(&profile) {}

FrontWindowView& sharedFrontView(FrontKind kind) {
    static FrontWindowView brain(kFrontProfiles[0]);
    static FrontWindowView sound(kFrontProfiles[1]);
    return kind == FrontKind::Brain ? brain : sound;
}

void FrontWindowView::SetGainX_setWindowN(float gain, int n) {
    const FrontGlobals& g = *profile_->globals;
    g.gains[0] = g.gains[1] = gain;
    *g.gainX = gain;
    trace(profile_->traces.gain, static_cast<double>(gain), n);
}

int FrontWindowView::windowListReturn() const {
    const FrontGlobals& g = *profile_->globals;
    const int n = window() ? window()->windowNumber() : 0;
    int r = 1;
    for (int k = 1; k <= std::clamp(*g.openCount, 0, kFrontSlots - 1); ++k)
        if (window() && g.numberList[k] == n) r = k;
    return std::clamp(r, 1, kFrontSlots - 1);
}

void FrontWindowView::windowListRenumber(int number) {
    const FrontGlobals& g = *profile_->globals;
    const int count = std::clamp(*g.openCount, 0, kFrontSlots - 1);
    for (int k = 1; k <= count; ++k) {
        if (g.numberList[k] != number) continue;
        // The slots after it move down, each with its own frame and mode.
        for (int j = k; j <= count; ++j) {
            g.numberList[j] = g.numberList[j + 1];
            g.frames[j] = g.frames[j + 1];
            g.modes[j] = g.modes[j + 1];
        }
        break;
    }
}

void FrontWindowView::awakeFromNib() {
    const FrontProfile& p = *profile_;
    const FrontGlobals& g = *p.globals;
    if (p.sound) stopWindFunction = 1;
    BrainWindow = std::clamp(*g.windowMode, 0, p.maxMode);
    *g.openCount += 1;
    trace(p.traces.opened, *g.openCount);
    *g.openCount = std::min(*g.openCount, kFrontSlots - 1);
    const int slot = *g.openCount;
    g.modes[slot] = BrainWindow;
    circleImage = bundleImage(p.images[BrainWindow]);
    pentaImage = bundleImage("pentagram");
    platform::Window* w = window();
    if (w) {
        platform::Rect first = kFirstFrame;
        if (p.sound)
            first.origin = {boundsSoundMonitorControlWindow.x + 40.0,
                            boundsSoundMonitorControlWindow.y - 300.0};
        w->setFrame(first);
    }
    if (openFromBrainNote == 1) {
        showTheWindow(w);
        trace(p.traces.fromBrainNote, openFromBrainNote);
        *g.gainX = g.gains[0];
    }
    if (w) {
        w->didMove = [this](platform::Window&) { windowDidMove(); };
        w->willClose = [this](platform::Window&) { windowWillClose(); };
        w->didBecomeKey = [this](platform::Window&) { windowDidBecomeMain(); };
        g.numberList[slot] = w->windowNumber();
        trace(p.traces.numbered, w->windowNumber(), *g.openCount);
        g.frames[windowListReturn()] = frameOf(w->frame());
    }
    trace("windowListReturn after end of setup window number list = %d\n", windowListReturn());
    platform::NotificationCenter::defaultCenter().post(p.gainNotification, this);
    setNeedsDisplay();
    if (p.sound) stopWindFunction = 0;
}

void FrontWindowView::showTheWindow(platform::Window* w) {
    if (!w) return;
    if (!w->isVisible()) w->setFrame(rectOf(profile_->globals->frames[*profile_->globals->openCount]));
    w->makeKeyAndOrderFront();
}

void FrontWindowView::windowWillClose() {
    const FrontGlobals& g = *profile_->globals;
    *g.openCount = std::clamp(*g.openCount - 1, 0, kFrontSlots - 1);
    if (window()) windowListRenumber(window()->windowNumber());
    trace(profile_->traces.willClose);
}

void FrontWindowView::windowDidMove() {
    if (!window()) return;
    const int slot = windowListReturn();
    profile_->globals->frames[slot] = frameOf(window()->frame());
    trace(profile_->traces.didMove, slot);
}

void FrontWindowView::windowDidBecomeMain() { trace(profile_->traces.becameMain); }

void FrontWindowView::mouseDown(const platform::Event& e) {
    if (auto* w = dynamic_cast<FrontWindow*>(window())) w->mouseDown(e);
}
void FrontWindowView::mouseDragged(const platform::Event& e) {
    if (auto* w = dynamic_cast<FrontWindow*>(window())) w->mouseDragged(e);
}

namespace {

// What each EEG mode refreshes before it draws, and through which view.
enum class Refresh { None, WavesAB, WavesDE, SpectraAB, SpectraDE };
enum class Through { Nothing, Rawwave, Bargraph };
struct BrainMode {
    Refresh refresh;
    Through through;
    int mode;  // the view's display mode
};
constexpr BrainMode kBrainModes[] = {
    {Refresh::WavesAB, Through::Rawwave, 0},    {Refresh::WavesDE, Through::Rawwave, 0},
    {Refresh::SpectraAB, Through::Bargraph, 0}, {Refresh::SpectraAB, Through::Bargraph, 1},
    {Refresh::None, Through::Nothing, 0},       {Refresh::WavesDE, Through::Rawwave, 1},
    {Refresh::SpectraDE, Through::Bargraph, 2}, {Refresh::SpectraDE, Through::Bargraph, 3},
};
static_assert(std::size(kBrainModes) == 8);

void refresh(Refresh r, int position) {
    AMFFT& fft = AMFFT::sharedAMFFT();
    switch (r) {
        case Refresh::None: break;
        case Refresh::WavesAB:
            getARawwave(position);
            getBRawwave(position);
            break;
        case Refresh::WavesDE:
            getDRawwave(position);
            getERawwave(position);
            break;
        case Refresh::SpectraAB:
            fft.getAndfftA(position, 0, 0);
            fft.getAndfftB(position, 0, 0);
            break;
        case Refresh::SpectraDE:
            fft.getAndfftD(position, 0, 0);
            fft.getAndfftE(position, 0, 0);
            break;
    }
}

}  // namespace

void FrontWindowView::drawRect(platform::Canvas2D& context, platform::Rect dirty) {
    const FrontProfile& p = *profile_;
    platform::Rect rect = bounds();
    (void)dirty;
    if (!p.sound) rect.size.width = static_cast<float>(rect.size.width + 2.1);
    context.clearRect(bounds());
    const double alpha = window() ? window()->alphaValue() : 1.0;
    const platform::ImageRGBA* image = nullptr;
    if (static_cast<float>(alpha) >= 0.5f && alpha < 0.7)
        image = circleImage;
    else if (alpha >= 0 && alpha < 0.5)
        image = pentaImage;
    if (image)
        context.drawImage({{0, 0}, {static_cast<double>(image->width), static_cast<double>(image->height)}},
                          *image);
    const int position = ploop.load();
    const float gain = p.globals->gains[1];
    if (p.sound) {
        auto& hooks = graphsHooks();
        if (hooks.refreshSoundData) hooks.refreshSoundData(BrainWindow, position);
        if (hooks.drawSound)
            hooks.drawSound(BrainWindow, context, rect, gain,
                            cursorColor.value_or(platform::Color{0, 0, 0, 0}));
        return;
    }
    const BrainMode& m = kBrainModes[std::clamp(BrainWindow, 0, 7)];
    refresh(m.refresh, position);
    if (m.through == Through::Rawwave)
        drawRawwaveMode(m.mode, context, rect, 1, gain, 1.0f, 0.0f, 0.0f, cursorColor, 1);
    else if (m.through == Through::Bargraph)
        draw2DBarMode(m.mode, context, rect, 1, gain, 1.0f, 0.0f, 0.0f, cursorColor, 1);
}

// [window] ---------------------------------------------------------------------------------------

FrontWindow::FrontWindow(platform::Rect contentRect, std::string title)
    : Window(contentRect, platform::NSBorderlessWindowMask, std::move(title)) {
    setBackgroundColor(platform::Color::clear());
    setLevel(platform::NSStatusWindowLevel);
    setAlphaValue(1.0);
    setOpaque(false);
    setHasShadow(true);
}

void FrontWindow::mouseDown(const platform::Event& e) {
    initialLocation = e.locationInWindow;
    const int x = static_cast<int>(initialLocation.x), y = static_cast<int>(initialLocation.y);
    platform::logf("initialLocation.x = %d, initialLocation.y = %d \n", x, y);
    if (x > 440 && x <= 514 && y > 13 && y <= 33) close();
}

void FrontWindow::mouseDragged(const platform::Event& e) {
    const platform::Rect f = frame();
    const platform::Point p{f.origin.x + e.locationInWindow.x, f.origin.y + e.locationInWindow.y};
    platform::Point origin{p.x - initialLocation.x, p.y - initialLocation.y};
    const platform::Rect screen = platform::Application::shared().screenFrame();
    // The top edge stays on the screen; the others may leave it.
    if (origin.y + f.size.height > screen.origin.y + screen.size.height)
        origin.y = screen.origin.y + screen.size.height - f.size.height;
    setFrameOrigin(origin);
}

// [controller] -----------------------------------------------------------------------------------

AMRoundController::AMRoundController(const FrontProfile& profile) : profile_(&profile) {
    timer_ = platform::RunLoop::main().scheduleTimer(static_cast<double>(1.0f / 30.0f), true,
                                                     [this] { timerUpdate(); });
    platform::NotificationCenter::defaultCenter().addObserver(
        this, profile.gainNotification, [this](const platform::Notification&) { setRawGain(); });
}

AMRoundController::~AMRoundController() { stop(); }

void AMRoundController::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void AMRoundController::timerUpdate() {
    if (view) view->setNeedsDisplay();
}

void AMRoundController::changeTransparency(platform::Control* sender) {
    SetAlpha(sender ? sender->floatValue() : 1.0f);
}

void AMRoundController::SetAlpha(float alpha) {
    if (itsWindow) itsWindow->setAlphaValue(alpha);
    if (view) view->setNeedsDisplay();
    if (setAlpha) setAlpha->setFloatValue(alpha);
}

void AMRoundController::changeDisplaiGain(platform::Control* sender) {
    const float gain = sender ? sender->floatValue() : *profile_->globals->gainX;
    SetGain(gain);
    FrontWindowView& shared = sharedFrontView(profile_->kind);
    shared.SetGainX_setWindowN(gain, shared.windowListReturn());
}

void AMRoundController::SetGain(float gain) {
    *profile_->globals->gainX = gain;
    if (setGain) setGain->setFloatValue(gain);
}

void AMRoundController::setRawGain() { SetGain(*profile_->globals->gainX); }

void AMRoundController::closeTheWindow(platform::Window* w) {
    if (w) w->close();
    platform::logText(profile_->traces.closeTheWindow);
}

// [builders] -------------------------------------------------------------------------------------

namespace {

// Never destroyed: open windows stay until the process ends.
std::vector<std::unique_ptr<AMRoundController>>& controllers() {
    static auto* all = new std::vector<std::unique_ptr<AMRoundController>>;
    return *all;
}

// The window is still closing: it goes at the next turn.
void release(AMRoundController* c) { platform::releaseClosed(controllers(), c); }

void open(const FrontProfile& p) {
    auto owned = std::make_unique<AMRoundController>(p);
    AMRoundController& c = *owned;
    c.itsWindow = std::make_unique<FrontWindow>(kFirstFrame, p.title);
    platform::View& content = c.itsWindow->contentView();
    c.view =
        content.add<FrontWindowView>(p, NSMakeRect(0, 0, kFirstFrame.size.width, kFirstFrame.size.height));
    c.view->setIdentifier("view");
    // The sliders and the close spot's mark sit on the view; their clicks are theirs, the
    // rest of the content drags the window.
    c.setAlpha = c.view->add<platform::Slider>(NSMakeRect(20, 12, 150, 16), 0, 1, 1);
    c.setAlpha->setIdentifier("setAlpha");
    c.setAlpha->setContinuous(true);
    c.setAlpha->setAction(&c, &AMRoundController::changeTransparency);
    c.setGain = c.view->add<platform::Slider>(NSMakeRect(190, 12, 150, 16), 0, 10, *p.globals->gainX);
    c.setGain->setIdentifier("setGain");
    c.setGain->setContinuous(true);
    c.setGain->setAction(&c, &AMRoundController::changeDisplaiGain);
    auto* mark = static_cast<platform::TextField*>(
        c.view->addSubview(platform::TextField::label(NSMakeRect(460, 14, 40, 18), "close")));
    mark->setTextColor({0.9, 0.9, 0.9, 1});
    mark->setIdentifier("close");
    AMRoundController* raw = &c;
    controllers().push_back(std::move(owned));
    c.view->awakeFromNib();
    // Whatever closes the window, the controller stops with it.
    auto closing = c.itsWindow->willClose;
    c.itsWindow->willClose = [raw, closing](platform::Window& w) {
        if (closing) closing(w);
        platform::logText(raw->profile().traces.dealloc);
        raw->stop();
        release(raw);
    };
    if (!c.itsWindow->isVisible()) c.itsWindow->orderFront();
}

}  // namespace

std::vector<AMRoundController*> openFrontControllers(FrontKind kind) {
    std::vector<AMRoundController*> out;
    for (auto& c : controllers())
        if (c->view && c->view->profile().kind == kind) out.push_back(c.get());
    return out;
}

void registerFrontWindowInterfaces() {
    auto& registry = platform::InterfaceRegistry::shared();
    registry.add("AMRoundWindow", [] { open(kFrontProfiles[0]); });
    registry.add("AMRoundWindowB", [] { open(kFrontProfiles[0]); });
    registry.add("AMRoundRerizEreriWindow", [] { open(kFrontProfiles[1]); });
}
