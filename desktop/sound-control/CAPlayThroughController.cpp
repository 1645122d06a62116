#include "desktop/sound-control/CAPlayThroughController.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/window_edition.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/sound-control/window_layout.h"
#include "desktop/sound-input/AudioDevice.h"
#include "desktop/sound-input/globals.h"
#include "platform/appkit/interface.h"
#include "platform/audio/devices.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

int sendrX = 0;
WindowFrame boundsSoundMonitorControlWindowX{};

namespace {

using platform::NSMakeRect;

constexpr const char* kPressToStop = "  Press to Stop";
constexpr const char* kStartPlayThrough = "   Start Play Through";

// The six notifications the window observes (and posts four of to itself at set-up).
constexpr const char* kClose = "CloseSoundMonitorControlWindow";
constexpr const char* kInputDevice = "didchangeSoundMonitorControlWindowInputDevice";
constexpr const char* kOutputDevice = "didchangeSoundMonitorControlWindowOutputDevice";
constexpr const char* kPlayStop = "didchangeSoundMonitorControlWindowPlayStop";
constexpr const char* kOnOff = "didchangeSoundMonitorONOFFControlWindow";
constexpr const char* kToFront = "didchangeSetToFrontRerizEreriMonitorControlWindow";

// The menus' items: title and value (level, phase, frequency parameter, preset).
struct MenuRow {
    const char* title;
    double value;
};
constexpr MenuRow kLevels[] = {{"3 mV", 0.05}, {"10 mV", 0.5},  {"30 mV", 5},
                               {"100 mV", 50}, {"300 mV", 500}, {"1 V", 1000}};
constexpr MenuRow kPhases[] = {{"Phase 0", 0},     {"Phase 30", 30},   {"Phase 45", 45},   {"Phase 50", 50},
                               {"Phase 60", 60},   {"Phase 70", 70},   {"Phase 80", 80},   {"Phase 90", 90},
                               {"Phase 135", 135}, {"Phase 180", 180}, {"Phase 225", 225}, {"Phase 270", 270},
                               {"Phase 315", 315}, {"Phase 360", 360}};
// The generator's frequency parameter, not the item's nominal frequency.
constexpr MenuRow kSines[] = {
    {"8.18 Hz", 8.18}, {"13.75 Hz", 14.05}, {"27 Hz", 27},       {"55 Hz", 54},      {"110 Hz", 109},
    {"220 Hz", 219},   {"440 Hz", 439},     {"880 Hz", 878},     {"1760 Hz", 1756},  {"3520 Hz", 3511.5},
    {"7040 Hz", 7021}, {"12544 Hz", 12511}, {"14080 Hz", 14042}, {"21120 Hz", 21063}};
constexpr MenuRow kSimpleMIDI[] = {{"Simple MIDI Play Off", 0}, {"Simple MIDI Play 1", 1},
                                   {"Simple MIDI Play 2", 2},   {"Simple MIDI Play 3", 3},
                                   {"Simple MIDI Play 4", 4},   {"Simple MIDI Play 5", 5},
                                   {"Simple MIDI Play 6", 6}};
constexpr MenuRow kPublish[] = {
    {"Publish Levels On", 1}, {"Publish Levels Off", 0}, {"Publishing Set-up...", -1}};

struct MenuTable {
    const char* title;
    const MenuRow* rows;
    int count;
};
const MenuTable kMenus[] = {
    {"Test Level", kLevels, static_cast<int>(std::size(kLevels))},
    {"Phase", kPhases, static_cast<int>(std::size(kPhases))},
    {"Test Sine", kSines, static_cast<int>(std::size(kSines))},
    {"Simple MIDI", kSimpleMIDI, static_cast<int>(std::size(kSimpleMIDI))},
    {"Publishing", kPublish, static_cast<int>(std::size(kPublish))},
};

// Launchers: an action, the shell's window command it runs, and what it sets first.
struct Launcher {
    const char* action;
    const char* command;
    int soundGraphVariant = -1;  // QCSoundgraphWithText before the load; -1 keeps it
};
constexpr Launcher kLaunchers[] = {
    {"startAudioMonitor", "startAudioMonitor"},
    {"startAudioSpectrumMonitor", "startAudioSpectrumMonitor"},
    {"startAudioBargraphMonitor", "startAudioBargraphMonitor"},
    {"startAudioRawwaveMonitor", "startAudioRawwaveMonitor"},
    {"startAudio3DSpectrumMonitor", "startAudio3DSpectrumMonitor"},
    {"startAudioUnitHosting", "startAudioUnitHosting"},
    {"showSoundSetup", "showSoundSetup"},
    {"showSelectBezierPathSound", "showSelectBezierPathSound"},
    {"startSpeechBSsound", "startSpeechBSsound"},
    {"closeAllSpeechBSsound", "closeAllSpeechBSsound"},
    {"setCloseAllRerizEreriWindows", "closeSoundWindows"},
    {"startQCSoundgraphWithTextBS", "startQCSoundgraphWithTextBS"},
    {"startQCSoundgraphWithText8", "startQCSoundgraphWithText8"},
    {"startQCSoundgraphWithText16", "startQCSoundgraphWithText16"},
    {"startQCSoundgraphWithText32", "startQCSoundgraphWithText32"},
    {"startQCSoundgraphWithText64", "startQCSoundgraphWithText64"},
    {"startQCSoundgraphWithTextA", "startQCSoundgraphWithTextA"},
    {"startQCSoundgraphWithTextB", "startQCSoundgraphWithTextB"},
    {"startQCSoundgraphWithTextC", "startQCSoundgraphWithTextC"},
    {"startQCSoundgraphWithText", "startQCSoundgraphWithText"},
    {"startQCSoundgraphBS", "startQCSoundgraphBS"},
    {"startQCSoundgraph8", "startQCSoundgraph8"},
    {"startQCSoundgraph16", "startQCSoundgraph16"},
    {"startQCSoundgraph32", "startQCSoundgraph32"},
    {"startQCSoundgraph64", "startQCSoundgraph64"},
    {"startQCSoundgraphA", "startQCSoundgraphA"},
    {"startQCSoundgraphB", "startQCSoundgraphB"},
    {"startQCSoundgraphC", "startQCSoundgraphC"},
    {"startQCSoundgraph", "startQCSoundgraph"},
};
// The screen presets: close the sound windows, then raw wave, bar graph and spectrum
// (and, for the composition presets, the graph with variant 4).
constexpr const char* kPresets[] = {"2560_1440", "1920_1200", "1920_1080", "1680_1050"};
constexpr const char* kPresetWindows[] = {"startAudioRawwaveMonitor", "startAudioBargraphMonitor",
                                          "startAudioSpectrumMonitor"};

using Monitors = std::vector<std::unique_ptr<CAPlayThroughController>>;
// The list once the first window made it (a plain pointer, nothing to destroy at exit): the
// launch's questions must not make the list before the audio system, which then would go
// first at exit, under the engines that still use it.
Monitors* madeMonitors = nullptr;
Monitors& openMonitors() {
    static Monitors monitors;
    madeMonitors = &monitors;
    return monitors;
}

bool runCommand(const std::string& command) { return documentHooks().runAppCommand(command); }

void runScript(const std::string& lines) {
    documentHooks().SimpleRunAppleScript("tell application \"Xelo\"\ntry\n" + lines + "\nend try\nend tell");
}

// As the window system shows a window: its title bar below the menu bar.
void setFrame(platform::Window& w, const WindowFrame& f) {
    const platform::Rect visible = platform::Application::shared().visibleScreenFrame();
    const double top = visible.origin.y + visible.size.height;
    const double y = std::min<double>(f.y, top - f.height);
    w.setFrame(NSMakeRect(f.x, y, f.width, f.height));
}

WindowFrame frameOf(const platform::Window& w) {
    const platform::Rect r = w.frame();
    return {static_cast<float>(r.origin.x), static_cast<float>(r.origin.y), static_cast<float>(r.size.width),
            static_cast<float>(r.size.height)};
}

}  // namespace

// ---- Device menus --------------------------------------------------------------------------

void BuildDeviceMenu(AudioDeviceList& list, platform::PopUpButton& menu, unsigned long selectedId) {
    menu.removeAllItems();
    auto& devices = list.GetList();
    for (size_t i = 0; i < devices.size(); ++i) {
        char* name = devices[i].mDeviceName;
        for (;;) {
            const size_t length = std::strlen(name);
            if (length >= 63 || menu.indexOfItemWithTitle(name) < 0) break;
            name[length] = ' ';
            name[length + 1] = '\0';
        }
        menu.menu().addItem(name);
        if (devices[i].mDeviceId == selectedId) menu.selectItemAtIndex(static_cast<int>(i));
    }
}

// ---- Life ----------------------------------------------------------------------------------

CAPlayThroughController::CAPlayThroughController()
    : mInputDeviceList(std::make_unique<AudioDeviceList>(true)),
      mOutputDeviceList(std::make_unique<AudioDeviceList>(false)) {}

CAPlayThroughController::~CAPlayThroughController() { teardown(); }

void CAPlayThroughController::setWindow(std::unique_ptr<platform::Window> window) {
    window_ = std::move(window);
    RerizEreriMonitorControlWindow = window_.get();
}

void CAPlayThroughController::awakeFromNib() {
    platform::Window& w = *RerizEreriMonitorControlWindow;
    const platform::Rect screen = platform::Application::shared().screenFrame();
    if (openFromBrainNote == 1) boundsSoundMonitorControlWindowX = boundsSoundMonitorControlWindow;
    platform::logf("openFromBrainNote=%d  SoundMonitorControllerX=%d\n", openFromBrainNote,
                   SoundMonitorControllerX);
    platform::logf("awakeFromNib boundsSoundMonitorControlWindowX.origin.x=%d\n",
                   static_cast<int>(boundsSoundMonitorControlWindowX.x));
    platform::logf("awakeFromNib boundsSoundMonitorControlWindowX.origin.y=%d\n",
                   static_cast<int>(boundsSoundMonitorControlWindowX.y));
    if (openFromBrainNote == 0) boundsSoundMonitorControlWindow = frameOf(w);
    // Another controller is set up: this one stays inert.
    if (SoundMonitorControllerX != 0) return;

    auto& system = platform::audio::audioSystem();
    inputDevice = system.defaultDevice(true);
    outputDevice = system.defaultDevice(false);
    BuildDeviceMenu(*mInputDeviceList, *mInputDevices, inputDevice);
    BuildDeviceMenu(*mOutputDeviceList, *mOutputDevices, outputDevice);
    playThroughHost = std::make_unique<CAPlayThroughHost>(inputDevice, outputDevice);
    platform::logText("awakeFromNib  CAPlayThrough\n");
    active_ = true;

    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kClose, [this](const platform::Notification&) { closeXWindow(); });
    center.addObserver(this, kInputDevice,
                       [this](const platform::Notification&) { autoInputDeviceSelect(InputDeviceIDX); });
    center.addObserver(this, kOutputDevice,
                       [this](const platform::Notification&) { autoOutputDeviceSelect(OutputDeviceIDX); });
    center.addObserver(this, kPlayStop, [this](const platform::Notification&) {
        if (PlayOrStopX == 1) startStop();
    });
    center.addObserver(this, kOnOff, [this](const platform::Notification&) { setNoOutput(NoSoundOptput); });
    center.addObserver(this, kToFront,
                       [this](const platform::Notification&) { SetToFrontRerizEreriMonitorControlWindow(); });
    // The stored state comes back through the window's own handlers.
    for (const char* name : {kInputDevice, kOutputDevice, kPlayStop, kOnOff}) center.post(name, this);

    SoundMonitorControllerX = 1;
    if (!playThroughHost->PlayThroughExists()) {
        // A host without an engine keeps the window stopped; start beeps.
        platform::NSLog("ERROR: playThroughHost init failed!");
    }
    if (openFromBrainNote == 0) {
        boundsSoundMonitorControlWindow.x = 3;
        boundsSoundMonitorControlWindow.y = static_cast<float>(screen.size.height - 100);
    }
    // A sound instance starts its window further right, whether or not a note restores it
    // (the restored frame stays in boundsSoundMonitorControlWindowX): the instances' windows
    // stand side by side on a wide screen.
    placeByEdition(screen);
    const WindowEdition& edition = windowEdition();
    if (!edition.titleSuffix.empty()) w.setTitle(editionTitle("RerizEreri Monitor Control Window"));
    platform::logf("openFromBrainNote in the CAPlayTrough = %d\n", openFromBrainNote);
    boundsSoundMonitorControlWindow.width = boundsSoundMonitorControlWindowX.width = 636;
    boundsSoundMonitorControlWindow.height = boundsSoundMonitorControlWindowX.height = 90;
    setFrame(w, openFromBrainNote != 0 ? boundsSoundMonitorControlWindowX : boundsSoundMonitorControlWindow);
    w.didMove = [this](platform::Window&) { windowDidMove(); };
}

bool CAPlayThroughController::placeByEdition(const platform::Rect& screen) {
    const MonitorOrigins* origins = windowEdition().monitorOrigins;
    if (!origins) return false;
    const double width = screen.size.width;
    const bool log = origins->logged && width != loggedWidth_;
    int x = origins->otherwise;
    if (width > 1920) {
        x = origins->over1920;
        if (log) platform::NSLog("up 1920");
    } else if (width > 1680) {
        x = origins->over1680;
        if (log) platform::NSLog("up 1680");
    }
    if (log) loggedWidth_ = width;
    boundsSoundMonitorControlWindow.x = static_cast<float>(x);
    boundsSoundMonitorControlWindow.y = static_cast<float>(screen.size.height - 100);
    return true;
}

void placeSoundMonitorsForScreen() {
    if (!madeMonitors) return;
    for (const auto& m : *madeMonitors) {
        if (!m->isActive() || openFromBrainNote != 0) continue;
        const platform::Rect screen = platform::Application::shared().screenFrame();
        if (m->placeByEdition(screen))
            setFrame(*m->RerizEreriMonitorControlWindow, boundsSoundMonitorControlWindow);
    }
}

bool isSoundMonitorWindow(const platform::Window* window) {
    if (!madeMonitors) return false;
    for (const auto& m : *madeMonitors)
        if (window && m->RerizEreriMonitorControlWindow == window) return true;
    return false;
}

void CAPlayThroughController::windowDidMove() {
    platform::Window& w = *RerizEreriMonitorControlWindow;
    boundsSoundMonitorControlWindow = frameOf(w);
    // While a brain note is opening the window goes back to where the note has it.
    if (openFromBrainNote != 0 && !(frameOf(w) == boundsSoundMonitorControlWindowX))
        setFrame(w, boundsSoundMonitorControlWindowX);
}

void CAPlayThroughController::windowWillClose() {
    boundsSoundMonitorControlWindowX = boundsSoundMonitorControlWindow;
    boundsSoundMonitorControlWindow = frameOf(*RerizEreriMonitorControlWindow);
    teardown();
}

void CAPlayThroughController::teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (!active_) return;
    playThroughHost.reset();
    startSound = 0;
    SoundMonitorControllerX = 0;
    platform::logText("dealloc SoundMonitor Contller\n");
}

// ---- Devices and engine --------------------------------------------------------------------

void CAPlayThroughController::selectDevice(bool input, int index, bool fromUser) {
    if (!active_) return;
    auto& devices = (input ? mInputDeviceList : mOutputDeviceList)->GetList();
    platform::PopUpButton& menu = input ? *mInputDevices : *mOutputDevices;
    // An index from a document past the current list selects nothing.
    if (index < 0 || index >= static_cast<int>(devices.size())) return;
    if (fromUser) (input ? InputDeviceIDX : OutputDeviceIDX) = index;
    const unsigned long id = devices[static_cast<size_t>(index)].mDeviceId;
    menu.selectItemAtIndex(index);
    unsigned long& current = input ? inputDevice : outputDevice;
    if (id == current) return;
    stop();
    current = id;
    resetPlayThrough();
}

void CAPlayThroughController::inputDeviceSelected(platform::Control*) {
    selectDevice(true, mInputDevices->indexOfSelectedItem(), true);
}
void CAPlayThroughController::outputDeviceSelected(platform::Control*) {
    selectDevice(false, mOutputDevices->indexOfSelectedItem(), true);
}
void CAPlayThroughController::autoInputDeviceSelect(int index) { selectDevice(true, index, false); }
void CAPlayThroughController::autoOutputDeviceSelect(int index) { selectDevice(false, index, false); }

void CAPlayThroughController::resetPlayThrough() {
    if (!playThroughHost) return;
    if (playThroughHost->PlayThroughExists()) playThroughHost->DeletePlayThrough();
    playThroughHost->CreatePlayThrough(inputDevice, outputDevice);
}

void CAPlayThroughController::startStop(platform::Control*) {
    if (!playThroughHost) return;
    if (!playThroughHost->PlayThroughExists()) playThroughHost->CreatePlayThrough(inputDevice, outputDevice);
    if (playThroughHost->IsRunning())
        stop();
    else
        start();
}

void CAPlayThroughController::start(platform::Control*) {
    if (!playThroughHost || playThroughHost->IsRunning()) return;
    if (!playThroughHost->PlayThroughExists()) {
        platform::NSBeep();
        return;
    }
    mStartButton->setTitle(kPressToStop);
    playThroughHost->Start();
    mProgress->setHidden(false);
    mProgress->startAnimation();
    startSound = 1;
    PlayOrStopX = 1;
}

void CAPlayThroughController::stop(platform::Control*) {
    if (!playThroughHost || !playThroughHost->IsRunning()) return;
    mStartButton->setTitle(kStartPlayThrough);
    playThroughHost->Stop();
    mProgress->setHidden(true);
    mProgress->stopAnimation();
    startSound = 0;
    PlayOrStopX = 0;
}

void CAPlayThroughController::NoOutput(platform::Control*) {
    NoSoundOptput = NoSoundOptput == 0 ? 1 : 0;
    setNoOutput(NoSoundOptput);
}

void CAPlayThroughController::setNoOutput(int value) {
    if (value == 1) mNoOutputButton->setState(1);
    if (value == 0) mNoOutputButton->setState(0);
}

void CAPlayThroughController::setWindowSize(platform::Control*) {
    sendrX = sendrX ? 0 : 1;
    platform::Window& w = *RerizEreriMonitorControlWindow;
    platform::Rect f = w.frame();
    f.size.height = sendrX ? 105 : 180;
    w.setFrame(f);
}

void CAPlayThroughController::closeXWindow() {
    if (RerizEreriMonitorControlWindow) RerizEreriMonitorControlWindow->close();
}

void CAPlayThroughController::SetToFrontRerizEreriMonitorControlWindow() {
    RerizEreriMonitorControlWindow->makeKeyAndOrderFront();
    platform::logText("setup front CA play\n");
}

// ---- Menus ---------------------------------------------------------------------------------

platform::MenuItem* CAPlayThroughController::menuItem(MonitorMenu menu, int index) const {
    platform::PopUpButton* popup = menus[static_cast<int>(menu)];
    return popup ? popup->itemAtIndex(index) : nullptr;
}

void CAPlayThroughController::chooseMenuItem(MonitorMenu menu, int index) {
    const MenuTable& table = kMenus[static_cast<int>(menu)];
    if (index < 0 || index >= table.count) return;
    const double value = table.rows[index].value;
    auto& center = platform::NotificationCenter::defaultCenter();
    switch (menu) {
        case MonitorMenu::Level: AMFFT::sharedAMFFT().sinwaveSoundTestPower(static_cast<float>(value)); break;
        case MonitorMenu::Phase: SoundPhaseN = static_cast<int>(value); break;
        case MonitorMenu::Sine:
            AMFFT::sharedAMFFT().sinwaveSoundTest(static_cast<float>(value), SoundPhaseN);
            break;
        case MonitorMenu::SimpleMIDI: SetMIDI::sharedSetMIDI().easyplaySetup(static_cast<int>(value)); break;
        case MonitorMenu::Publish:
            // The set-up item only opens the publishing window; the marks stay.
            if (value < 0) {
                center.post("setShowPulviNotifications", this);
                return;
            }
            center.post(value > 0 ? "setDistributeONXNotification" : "setDistributeOFFXNotification", this);
            break;
    }
    for (int i = 0; i < table.count; ++i)
        if (platform::MenuItem* item = menuItem(menu, i)) item->setState(i == index ? 1 : 0);
}

// ---- Launchers and scripts -----------------------------------------------------------------

bool CAPlayThroughController::launch(const std::string& action) {
    for (const Launcher& l : kLaunchers)
        if (action == l.action) return runCommand(l.command);
    for (const char* preset : kPresets) {
        const bool graph = action == std::string("ShowAllRerizEreriQCTo") + preset;
        if (!graph && action != std::string("ShowAllRerizEreriTo") + preset) continue;
        runCommand("closeSoundWindows");
        for (const char* window : kPresetWindows)
            if (!runCommand(window)) return false;
        return !graph || runCommand("startQCSoundgraph32");  // variant 4
    }
    return false;
}

void CAPlayThroughController::setSave(platform::Control*) {
    platform::logText("setSave\n");
    runScript("set myName to name of the first document\nsave document myName");
}

void CAPlayThroughController::setSaveAs(platform::Control*) {
    platform::logText("setSaveAs\n");
    runScript("set myName to name of the first document\nclose the window myName");
    runScript("make new document at the end of documents\nsave document \"Untitled\"");
}

void CAPlayThroughController::showXeloMenu() {
    documentHooks().SimpleRunAppleScript("tell application  \"Xelo\"\ntry\nactivate\nend try\nend tell");
}

// ---- Interface -----------------------------------------------------------------------------

namespace {

void buildSoundMonitor() {
    auto controller = std::make_unique<CAPlayThroughController>();
    CAPlayThroughController* c = controller.get();
    auto window = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, 636, 180), platform::NSStandardWindowMask, "RerizEreri Monitor Control");
    platform::View& v = window->contentView();
    const double top = v.frame().size.height;
    v.addSubview(platform::TextField::label(NSMakeRect(10, top - 30, 50, 22), "Input"));
    c->mInputDevices = v.add<platform::PopUpButton>(NSMakeRect(60, top - 30, 220, 22));
    c->mInputDevices->setIdentifier("input");
    c->mInputDevices->setAction(c, &CAPlayThroughController::inputDeviceSelected);
    v.addSubview(platform::TextField::label(NSMakeRect(290, top - 30, 60, 22), "Output"));
    c->mOutputDevices = v.add<platform::PopUpButton>(NSMakeRect(350, top - 30, 220, 22));
    c->mOutputDevices->setIdentifier("output");
    c->mOutputDevices->setAction(c, &CAPlayThroughController::outputDeviceSelected);
    c->mStartButton = v.add<platform::Button>(NSMakeRect(10, top - 60, 180, 24), kStartPlayThrough);
    c->mStartButton->setIdentifier("start");
    c->mStartButton->setAction([c](platform::Control*) { c->startStop(); });
    c->mProgress = v.add<platform::ProgressIndicator>(NSMakeRect(196, top - 58, 20, 20));
    c->mProgress->setSpinning(true);
    c->mProgress->setHidden(true);
    c->mNoOutputButton = v.add<platform::CheckBox>(NSMakeRect(230, top - 60, 150, 24), "Monitor Output");
    c->mNoOutputButton->setIdentifier("monitor output");
    c->mNoOutputButton->setAction(c, &CAPlayThroughController::NoOutput);
    // Empty device lists say nothing by themselves: the line beside them does.
    if (const std::string none = noSoundDeviceLine(true, true); !none.empty()) {
        auto* line = static_cast<platform::TextField*>(
            v.addSubview(platform::TextField::label(NSMakeRect(390, top - 60, 236, 24), none)));
        line->setIdentifier("noSoundDevice");
    }
    auto* size = v.add<platform::Button>(NSMakeRect(580, top - 30, 46, 22), "Size");
    size->setAction(c, &CAPlayThroughController::setWindowSize);
    // The menus, one pop-up each, and the launchers of the sound windows.
    double x = 10;
    for (int m = 0; m < 5; ++m) {
        const MenuTable& table = kMenus[m];
        auto* popup = v.add<platform::PopUpButton>(NSMakeRect(x, top - 92, 118, 22));
        popup->setIdentifier(table.title);
        for (int i = 0; i < table.count; ++i) popup->menu().addItem(table.rows[i].title);
        popup->setAction([c, m](platform::Control* sender) {
            c->chooseMenuItem(static_cast<MonitorMenu>(m),
                              static_cast<platform::PopUpButton*>(sender)->indexOfSelectedItem());
        });
        c->menus[m] = popup;
        x += 124;
    }
    struct Opener {
        const char* title;
        const char* action;
    };
    constexpr Opener openers[] = {{"Spectrum", "startAudioSpectrumMonitor"},
                                  {"Bar Graph", "startAudioBargraphMonitor"},
                                  {"Raw Wave", "startAudioRawwaveMonitor"},
                                  {"3-D", "startAudio3DSpectrumMonitor"},
                                  {"Settings", "showSoundSetup"},
                                  {"Audio Units", "startAudioUnitHosting"},
                                  {"Speech", "startSpeechBSsound"},
                                  {"Close All", "setCloseAllRerizEreriWindows"}};
    x = 10;
    for (const Opener& o : openers) {
        auto* b = v.add<platform::Button>(NSMakeRect(x, top - 124, 74, 24), o.title);
        b->setIdentifier(o.action);
        b->setAction([c, action = std::string(o.action)](platform::Control*) { c->launch(action); });
        x += 77;
    }
    c->setWindow(std::move(window));
    // The controls keep to the window's top as its height changes (90, 105 or 180).
    keepControlsToTop(*c->RerizEreriMonitorControlWindow);
    c->awakeFromNib();
    platform::Window* w = c->RerizEreriMonitorControlWindow;
    w->willClose = [c](platform::Window&) {
        c->windowWillClose();
        platform::releaseClosed(openMonitors(), c);
    };
    w->makeKeyAndOrderFront();
    openMonitors().push_back(std::move(controller));
}

}  // namespace

void registerSoundMonitorInterface() {
    platform::InterfaceRegistry::shared().add("PlayThroughAM", buildSoundMonitor);
}

size_t openSoundMonitorCount() { return openMonitors().size(); }

CAPlayThroughController* soundMonitor(size_t index) {
    return index < openMonitors().size() ? openMonitors()[index].get() : nullptr;
}
