// The program's life.
//
// [install]   the hooks other subsystems left for the shell, and the script runner
// [self]      commands of scripts addressed to the program itself
// [run]       launch, main run loop, termination
#include "desktop/shell/application.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/backup_set.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/analysis/hooks.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/display-kit/drawer_controller.h"
#include "desktop/document/DataExport.h"
#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/hooks.h"
#include "desktop/document/registry.h"
#include "desktop/editor/Xelo4GridPanelController.h"
#include "desktop/editor/Xelo4InspectorController.h"
#include "desktop/editor/Xelo4ToolPaletteController.h"
#include "desktop/editor/editor_hooks.h"
#include "desktop/editor/editor_interfaces.h"
#include "desktop/editor/graphic_classes.h"
#include "desktop/editor/scripting_model.h"
#include "desktop/graphs/AM2DBarGraphView.h"
#include "desktop/graphs/AMRawwaveGraphView.h"
#include "desktop/graphs/install.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/SetMIDIband.h"
#include "desktop/midi/hooks.h"
#include "desktop/movies/AMMovieController.h"
#include "desktop/movies/AMVideoMixer.h"
#include "desktop/movies/MyQuickDrawView.h"
#include "desktop/network/AMDownload.h"
#include "desktop/network/AMSoundControllerX.h"
#include "desktop/network/SetInternet.h"
#include "desktop/network/hooks.h"
#include "desktop/neurofeedback/AMEEGSpectrumAppController.h"
#include "desktop/neurofeedback/protocol_windows.h"
#include "desktop/neurofeedback/session_report.h"
#include "desktop/output-windows/level_window.h"
#include "desktop/output-windows/mode_window.h"
#include "desktop/output-windows/motion_panel.h"
#include "desktop/output-windows/port_window.h"
#include "desktop/output/VUdedadazeveAppController.h"
#include "desktop/output/output_hooks.h"
#include "desktop/preferences/SetFFTController.h"
#include "desktop/scenes/AMPirowlogoAppController.h"
#include "desktop/scenes/AMnewaveAppController.h"
#include "desktop/scenes/AMnewaveGLView.h"
#include "desktop/screen-grab/MainController.h"
#include "desktop/screen-grab/globals.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/AMController.h"
#include "desktop/shell/AMCopyAController.h"
#include "desktop/shell/Xelo4DrawAppDelegate.h"
#include "desktop/shell/clipboard_viewer.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/event_monitor.h"
#include "desktop/shell/info_windows.h"
#include "desktop/shell/main_menu.h"
#include "desktop/shell/media_browser.h"
#include "desktop/shell/preferences_commands.h"
#include "desktop/shell/program_starter.h"
#include "desktop/shell/shell_edition.h"
#include "desktop/shell/shell_hooks.h"
#include "desktop/sound-control/CAPlayThroughController.h"
#include "desktop/sound-control/HostingWindowController.h"
#include "desktop/sound-control/SoundSetup.h"
#include "desktop/sound-displays/BezierViewSound.h"
#include "desktop/sound-displays/install.h"
#include "desktop/sound-players/AMSoundController.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundAppController.h"
#include "desktop/sound-waterfall/hooks.h"
#include "desktop/sound-waterfall/sound_level_source.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/AM2DSpectrumAppController.h"
#include "desktop/spectrum2d/AM2DSpectrumGLView.h"
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"
#include "desktop/speech/NSSpeechExampleWindow.h"
#include "desktop/switch-panel/BezierView.h"
#include "desktop/transport/BluetoothExplorerWindow.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/hooks.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/window.h"
#include "platform/audio/audio.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/foundation/system.h"
#include "platform/paths/paths.h"
#include "platform/script/runner.h"
#include "platform/script/script_bus.h"

using platform::script::DocumentRef;
using platform::script::SelfCommand;

namespace {

std::mutex lifeMutex;
std::stop_source runStop;
std::unique_ptr<platform::ScriptBusService> busService;
bool guiRunning = false;
std::function<void()> quitWindows;

// ":Applications:Xelo:Xelomanual:IndexPage.html" -> <resources>/Xelomanual/IndexPage.html.
// Only files inside the program's resources are opened.
std::string resourcePathOf(const std::string& macPath) {
    static constexpr std::string_view prefix = ":Applications:Xelo:";
    if (macPath.compare(0, prefix.size(), prefix) != 0) return {};
    std::string path = platform::resourceFolder();
    std::string rest = macPath.substr(prefix.size());
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        const std::string part = rest.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return {};
        path += "/" + part;
        start = end + 1;
    }
    return path;
}

// [self] ---------------------------------------------------------------------------------

// The index of a document reference in the registry's front-to-back list, or -1.
long documentIndex(const DocumentRef& ref,
                   const std::vector<std::pair<std::string, std::string>>& variables) {
    const auto names =
        shellHooks().documents.names ? shellHooks().documents.names() : std::vector<std::string>{};
    std::string name;
    switch (ref.kind) {
        case DocumentRef::Kind::byIndex:
            return ref.index >= 1 && static_cast<size_t>(ref.index) <= names.size() ? ref.index - 1 : -1;
        case DocumentRef::Kind::byName: name = ref.name; break;
        case DocumentRef::Kind::byVariable: {
            bool found = false;
            for (const auto& [variable, value] : variables)
                if (platform::script::sameWord(variable, ref.name)) name = value, found = true;
            if (!found) return -1;
            break;
        }
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<long>(i);
    return -1;
}

}  // namespace

// A main-menu item reached by its titles (menu bar title, submenus, item), clicked as the
// user would: nothing happens for a disabled item.
static int clickMenuItem(const std::vector<std::string>& path) {
    platform::Menu* menu = &platform::Application::shared().mainMenu();
    platform::MenuItem* item = nullptr;
    for (const std::string& title : path) {
        if (!menu) return platform::errAENoSuchObject;
        menu->update();  // as when it opens: a list that follows the program's state is current
        item = menu->itemWithTitle(title);
        if (!item) return platform::errAENoSuchObject;
        menu = item->submenu();
    }
    if (!item || item->submenu()) return platform::errAENoSuchObject;
    item->performClick();
    return 0;
}

// A button or check box of a window reached by their titles (or the control's identifier),
// clicked as the user would: nothing happens for a disabled or hidden one.
static platform::Button* buttonTitled(platform::View& view, const std::string& title) {
    if (auto* b = dynamic_cast<platform::Button*>(&view); b && (b->title() == title || b->identifier() == title))
        return b;
    for (auto& sub : view.subviews())
        if (platform::Button* found = buttonTitled(*sub, title)) return found;
    return nullptr;
}

static int clickControl(const std::string& windowTitle, const std::string& title) {
    platform::Window* window = platform::Application::shared().windowWithTitle(windowTitle);
    if (!window) return platform::errAENoSuchObject;
    platform::Button* button = buttonTitled(window->contentView(), title);
    if (!button) return platform::errAENoSuchObject;
    if (!button->isHidden()) button->performClick();
    return 0;
}

// A control of a window reached by its identifier, or a button by its title.
static platform::Control* controlNamed(platform::View& view, const std::string& name) {
    if (auto* c = dynamic_cast<platform::Control*>(&view)) {
        if (c->identifier() == name) return c;
        if (auto* b = dynamic_cast<platform::Button*>(c); b && b->title() == name) return c;
    }
    for (auto& sub : view.subviews())
        if (platform::Control* found = controlNamed(*sub, name)) return found;
    return nullptr;
}

static platform::Control* windowControl(const SelfCommand& c) {
    platform::Window* window = platform::Application::shared().windowWithTitle(c.name);
    return window ? controlNamed(window->contentView(), c.menuPath.front()) : nullptr;
}

// What a script reads of a control: a button's title when asked for it, else the value the
// control shows (a pop-up's chosen title, a check box's state, a slider's or field's number
// or text).
static int controlValue(const SelfCommand& c, std::vector<std::pair<std::string, std::string>>& variables) {
    platform::Control* control = windowControl(c);
    if (!control) return platform::errAENoSuchObject;
    auto* button = dynamic_cast<platform::Button*>(control);
    if (c.value == "title" && !button) return platform::errAENoSuchObject;
    variables.emplace_back("result", c.value == "title" ? button->title() : control->stringValue());
    return 0;
}

// A control set as a user sets it: the value, then its action; a disabled or hidden control
// takes nothing, as it takes no user's hand.
static int setControlValue(const SelfCommand& c) {
    platform::Control* control = windowControl(c);
    if (!control) return platform::errAENoSuchObject;
    if (!control->isEnabled() || control->isHidden()) return 0;
    if (auto* popup = dynamic_cast<platform::PopUpButton*>(control)) {
        const int index = c.numeric ? static_cast<int>(std::strtol(c.value.c_str(), nullptr, 10))
                                    : popup->indexOfItemWithTitle(c.value);
        if (index < 0 || index >= popup->numberOfItems()) return platform::errAENoSuchObject;
        popup->clickItemAtIndex(index);
        return 0;
    }
    if (auto* field = dynamic_cast<platform::TextField*>(control)) {
        if (!field->isEditable()) return platform::errAEEventFailed;
        field->userEdit(c.value);
        return 0;
    }
    if (c.numeric)
        control->setDoubleValue(std::strtod(c.value.c_str(), nullptr));
    else
        control->setStringValue(c.value);
    control->sendAction();
    return 0;
}

static int choosePopUpItem(const SelfCommand& c) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(windowControl(c));
    if (!popup) return platform::errAENoSuchObject;
    const int index = popup->indexOfItemWithTitle(c.menuPath.back());
    if (index < 0) return platform::errAENoSuchObject;
    popup->clickItemAtIndex(index);
    return 0;
}

int runSelfCommand(const SelfCommand& c, std::vector<std::pair<std::string, std::string>>& variables) {
    auto& hooks = shellHooks();
    auto& docs = hooks.documents;
    using K = SelfCommand::Kind;
    switch (c.kind) {
        case K::activate: return 0;
        case K::quit:
            if (hooks.terminate)
                hooks.terminate();
            else
                requestTermination();
            return 0;
        case K::documentName: {
            const long i = documentIndex(c.document, variables);
            if (i < 0) return platform::errAENoSuchObject;
            variables.emplace_back(c.variable, docs.names()[static_cast<size_t>(i)]);
            return 0;
        }
        case K::closeDocument:
        case K::saveDocument: {
            const long i = documentIndex(c.document, variables);
            if (i < 0) return platform::errAENoSuchObject;
            auto& op = c.kind == K::closeDocument ? docs.close : docs.save;
            return op ? op(static_cast<size_t>(i)) : platform::errAEEventFailed;
        }
        case K::makeNewDocument:
            return docs.make ? docs.make(c.name, c.atBeginning) : platform::errAEEventFailed;
        case K::closeWindow:
        case K::printWindow: {
            platform::Window* window = platform::Application::shared().windowWithTitle(c.name);
            if (!window) return platform::errAENoSuchObject;
            if (c.kind == K::printWindow) return platform::errAEEventFailed;  // no printing here
            window->close();
            return 0;
        }
        case K::objectCommand: {
            std::string result;
            const int status = hooks.boxCommand ? hooks.boxCommand(c, result) : platform::errAEEventFailed;
            if (!result.empty()) variables.emplace_back("result", result);
            return status;
        }
        case K::keystrokeReturn:
            return hooks.keystrokeReturn ? hooks.keystrokeReturn() : platform::errAEEventFailed;
        case K::clickMenuItem: return clickMenuItem(c.menuPath);
        case K::clickControl: return clickControl(c.name, c.menuPath.front());
        case K::controlValue: return controlValue(c, variables);
        case K::setControlValue: return setControlValue(c);
        case K::choosePopUpItem: return choosePopUpItem(c);
    }
    return platform::errOSAScriptError;
}

// [install] ------------------------------------------------------------------------------

namespace {

bool headlessRun = false;
std::atomic<bool> terminating{false};
constexpr int kTerminationAnswerSeconds = 5;

// Scripts reach the brain notes' graphics, and through a box's brain channel and view the
// shared analysis views, the FFT pane, the transport and the port pane.
void installScriptedWindows() {
    shellHooks().boxCommand = [](const SelfCommand& c, std::string& result) {
        return c.object ? runObjectCommand(*c.object, result) : platform::errAEEventFailed;
    };
    auto& s = editorHooks().scripted;
    auto view = [](int kind, int number, bool a) {
        auto send = [&](auto& v) { a ? v.setDemoNumberA(number) : v.setDemoNumberB(number); };
        switch (kind) {
            case 1: send(AMRawwaveGraphView::sharedAMRawwaveGraphView()); break;
            case 2: send(AM2DBarGraphView::sharedAM2DBarGraphView()); break;
            case 3: send(AM2DSpectrumGLView::sharedAM2DSpectrumGLView()); break;
            case 4: send(AM3DSpectrumGLView::sharedAM3DSpectrumGLView()); break;
            default: break;
        }
    };
    s.setDemoNumberA = [view](int kind, int n) { view(kind, n, true); };
    s.setDemoNumberB = [view](int kind, int n) { view(kind, n, false); };
    s.setFFTpoint = [](int index) { SetFFTController::sharedSetFFTController().setFFTpoint(index); };
    s.setPause = [](int state) { AMAppController::sharedAMAppController().setPause(state); };
    s.setPlayMode = [] { AMAppController::sharedAMAppController().setPlayMode(); };
    s.setRecMode = [] { AMAppController::sharedAMAppController().setRecMode(); };
    s.offPortByManualy = [] { SetPortView::sharedSetPortView().offPortByManualy(); };
    s.setAutoPortON = [] { SetPortView::sharedSetPortView().setAutoPortON(); };
    s.setsamplingF = [](int mode) { SetPortView::sharedSetPortView().setsamplingF(mode); };
    // The selected brain state's square flashes in the 3D spectrum scene.
    editorHooks().setONFlashBSdisplay = [](int state, int record) {
        AM3DSpectrum::sharedAM3DSpectrum().setONFlashBSdisplay(state, record);
    };
    editorHooks().setOffFlashBSdisplay = [](int state, int record) {
        AM3DSpectrum::sharedAM3DSpectrum().setOffFlashBSdisplay(state, record);
    };
}

}  // namespace

void installShell() {
    static const bool installed = [] {
        platform::RunLoop::bindMainThread();
        auto& acquisition = acquisitionHooks();
        acquisition.doSomethingSlow = [](int n) { AMController::sharedAMController().doSomethingSlow(n); };
        acquisition.StopRecord2VideoandBrainwave = [] {
            AMAppController::sharedAMAppController().StopRecord2VideoandBrainwave();
        };
        acquisition.nextLoopRecording = [](std::function<void()> done) {
            AMAppController::sharedAMAppController().nextLoopRecording(std::move(done));
        };
        acquisition.initFFT = [] { AMFFT::sharedAMFFT().fftinit(fftpX.load(), windSape.load()); };
        analysisHooks().coherenceBandShare = [](int pair, int first, int last, float hi) {
            return AM3DSpectrum::sharedAM3DSpectrum().coherenceBandShare(pair, first, last, hi);
        };

        auto& stream = AMInputStream::sharedAMInputStream().hooks;
        stream.getSetStartAutoSaveProcess = [] {
            return AMAppController::sharedAMAppController().getSetStartAutoSaveProcess();
        };

        installPhoneLinkDrawers();
        auto& network = networkHooks();
        network.terminate = [] {
            if (auto& terminate = shellHooks().terminate)
                terminate();
            else
                requestTermination();
        };
        midiShellHooks().showPanelMIDIX = [](int tab) {
            if (auto& hook = shellHooks().showPanelMIDIX) hook(tab);
        };
        midiShellHooks().showPanelX = [](int tab) {
            if (auto& hook = shellHooks().showPanelX) hook(tab);
        };

        auto& documents = documentHooks();
        documents.initAPstart = [] { Xelo4DrawAppDelegate::sharedXelo4DrawAppDelegate().initAPstart(0); };
        documents.SimpleRunAppleScript = [](const std::string& text) {
            return SimpleRunAppleScript(text.c_str());
        };
        documents.showWarning = [] { return AMAppController::sharedAMAppController().showWarning(); };
        documents.showNoPortWarning = [] {
            return AMAppController::sharedAMAppController().showNoPortWarning();
        };
        documents.PlayVideoandBrainwave = [] {
            AMAppController::sharedAMAppController().PlayVideoandBrainwave();
        };
        documents.setWindowSetup = [] { SetFFTController::sharedSetFFTController().setWindowSetup(1); };
        documents.setAllText = [] { SetInternet::sharedSetInternet().setAllText(); };
        network.setPlay = [] { documentHooks().setPlay(0); };
        network.setTimerPause = [](int pause) { TimerPause = pause; };
        network.setSelectSizeR = [](float x, float y, float width, float height) {
            SelectSizeR[0] = x;
            SelectSizeR[1] = y;
            SelectSizeR[2] = width;
            SelectSizeR[3] = height;
        };
        AMDownload::registerInterface();
        // Brain notes hold and draw the editor's graphics, each in a window of its own.
        registerGraphicClasses();
        installBrainNoteWindows();
        installScriptedWindows();
        editorHooks().openDocumentFiles = openDroppedDocuments;
        platform::setDroppedFilesHandler(openDroppedDocuments);
        editorHooks().initSharedControllers = [] {
            SetPortView::sharedSetPortView().init();
            AMController::sharedAMController().init();
            AMAppController::sharedAMAppController().init();
        };
        shellHooks().showToolPalette = [] {
            Xelo4ToolPaletteController::sharedXelo4ToolPaletteController().showWindow(nullptr);
        };
        shellHooks().showInspectorPanel = [] {
            Xelo4InspectorController::sharedInspectorController().showWindow(nullptr);
        };
        shellHooks().showGridPanel = [] {
            Xelo4GridPanelController::sharedGridPanelController().showWindow(nullptr);
        };
        shellHooks().selectArrowTool = [] {
            Xelo4ToolPaletteController::sharedXelo4ToolPaletteController().selectArrowTool();
        };
        installTransportHooks();
        installPreferencesHooks();
        installGraphs();
        installSoundDisplays();

        // The outputs' worker-thread hooks go in before the port pane starts the threads.
        installOutputHooks();
        registerBluetoothInterfaces();
        AMSoundControllerX::registerInterface();
        registerSpeechInterfaces();
        registerAudioUnitHostInterface();
        registerSoundMonitorInterface();
        registerSoundSetupInterface();
        // The sound waterfall's first opening applies the sound settings until a settings
        // window has opened.
        soundWaterfallHooks().setAllSoundSetup = [] {
            if (SoundSetupWindowRun == 0) SoundSetup::sharedSoundSetup().setAll();
        };
        documents.runAppCommand = [](const std::string& command) {
            AMAppController& app = AMAppController::sharedAMAppController();
            if (command == "startSpeechBSsound")
                app.startSpeechBSsound(nullptr);
            else if (command == "closeAllSpeechBSsound")
                app.closeAllSpeechBSsound(nullptr);
            else if (command == "closeSoundWindows")
                shellEdition().closeMonitorSoundWindows(app);
            else
                return app.openWindow(command);
            return true;
        };
        installLevelPublishWindow();
        installOutputPortWindow();
        installOutputModeWindow();
        installMotionPanel();
        shellHooks().initSL = [] { VUdedadazeveAppController::sharedVUdedadazeveAppController().initSL(); };
        installSoundPlayers();
        shellHooks().initSoundNSStr = [] { AMSoundController::sharedAMSoundController().initSoundNSStr(); };
        shellHooks().ResetSoundBankIndex = [] {
            AMSoundController::sharedAMSoundController().ResetSoundBankIndex();
        };
        registerWaterfall2D();
        registerSoundWaterfall();
        registerNeurofeedbackTraining();
        registerVideoInterfaces();
        registerLetterLogoInterface();
        registerWaveMeshInterface();
        mediaBrowserHooks().setNewaveDisplayMode = [](int mode) {
            AMnewaveGLView::sharedAMnewaveGLView().setDisplaydX(mode);
        };
        registerCopyFrameInterface();
        registerExportWindow();
        registerEventMonitorInterface();
        registerClipboardViewerInterface();
        registerMediaBrowserInterfaces();
        registerInfoWindowInterfaces();
        shellHooks().DomainEventMonitor = [] { return DomainEventMonitor(); };
        registerWaterfall3D();
        registerSwitchPanelInterface();
        registerSoundBrainStates();
        installSoundBrainStateEditor();
        registerMovieWindowInterface();
        registerMovieFrameInterface();
        registerVideoMixerInterface();
        registerProtocolWindows();
        shellHooks().closeProtocolGraph = closeProtocolGraphWindows;
        neurofeedback::registerSessionReportInterfaces();
        // A brain note's window graphic opens an analysis window of its kind; before a brain
        // note reopens its saved windows every window closes.
        documents.showGraphWindow = [](int kind) {
            AMAppController& c = AMAppController::sharedAMAppController();
            switch (kind) {
                case 1: c.showAMRawwaveGraph(nullptr); break;
                case 2: c.showAM2DBarGarph(nullptr); break;
                case 3: c.showAM2DSpectrum(nullptr); break;
                case 4: c.showFFTPanel(nullptr); break;
                default: break;
            }
        };
        documents.closeAllWindow = [] { AMAppController::sharedAMAppController().closeAllWindow(1); };
        shellHooks().initDisplay = [previous = shellHooks().initDisplay](const char* view) {
            if (std::string_view(view) == "AM2DSpectrumGLView")
                AM2DSpectrumGLView::sharedAM2DSpectrumGLView().initDisplay();
            else if (std::string_view(view) == "AM3DSpectrumGLView")
                AM3DSpectrumGLView::sharedAM3DSpectrumGLView().initDisplay();
            else if (initSoundDisplay(view))
                return;
            else if (previous)
                previous(view);
        };

        platform::AppleScriptRunner::Config config;
        config.selfName = platform::selfApplicationName();
        config.self = [](const SelfCommand& c, std::vector<std::pair<std::string, std::string>>& variables) {
            return runSelfCommand(c, variables);
        };
        // At termination nothing waits long on another program (the flight scene's quit).
        config.program = [](const std::string& program, const std::string& text) {
            return platform::callRunScript(program, text, nullptr,
                                           terminating.load() ? kTerminationAnswerSeconds : 60);
        };
        config.start = [](const std::string& program, const std::string& text) {
            return programs::start(program, text, headlessRun);
        };
        programs::setStartingObserver(showProgramStarting);
        config.player = [](const std::string& application, platform::script::PlayerCommand command) {
            return platform::mprisCommand(application, command);
        };
        config.playerVolume = [](const std::string& application, double volume) {
            return platform::mprisSetVolume(application, volume);
        };
        config.open = [](const std::string& macPath) {
            const std::string path = resourcePathOf(macPath);
            return path.empty() ? platform::fnfErr : platform::openWithDefaultApplication(path);
        };
        platform::installScriptRunner(std::make_shared<platform::AppleScriptRunner>(std::move(config)));
        return true;
    }();
    (void)installed;
}

// [run] ----------------------------------------------------------------------------------

void requestTermination() {
    AMSerialPort::stopGreeting.store(true);
    runStop.request_stop();
    platform::performOnMainThread([] {
        if (guiRunning && quitWindows) quitWindows();
    });
}

void terminateApplication() {
    terminating.store(true);
    Xelo4DrawAppDelegate::sharedXelo4DrawAppDelegate().applicationWillTerminate();
    // Programs still starting hear no quit: their waits end, and so do they.
    programs::stopStarting();
    // Windows that clean up at quit (the movie-frame window) hear it as the application's
    // notification.
    platform::NotificationCenter::defaultCenter().post("NSApplicationWillTerminateNotification");
    // Scripts still waiting for the main thread give up from here on.
    platform::AppleScriptRunner::quitting().store(true, std::memory_order_release);
    {
        std::lock_guard lock(lifeMutex);
        busService.reset();
    }
    AMInputStream::sharedAMInputStream().stopThreads();
    VUdedadazeveAppController::stopPresses();
    // The pane lives on after this; its worker threads do not.
    SetPortView::sharedSetPortView().stopWorkers();
    SetMIDI::sharedSetMIDI().stopEngine();
    SetMIDIband::sharedSetMIDIband().stopEngine();
    AMController::sharedAMController().stop();
    SetInternet::stopLink();
    platform::speech::shutdownSpeech();
    // The input event monitor's reader of the X server ends here.
    platform::gui::EventDispatcher::shared().stopMonitorSource();
    platform::audio::AudioOutput::shared().stop();
}

size_t removeLeftoversOfKilledSaves() {
    using platform::removeStaleTemporaries;
    // A backup save cut short after writing its files is finished, not thrown away.
    size_t removed = backupset::tidyFolder(AMSerialPort::backupFolder());
    removed += removeStaleTemporaries(
        platform::paths::mapMacPath(DocumentRegistry::documentsMacPath(), false),
        [](std::string_view name) { return name.ends_with(DocumentRegistry::kExtension); });
    removed += removeStaleTemporaries(platform::paths::preferencesFolder().string(),
                                      [](std::string_view) { return true; });
    if (removed > 0) platform::NSLog("Removed %zu temporary files that saves cut short had left", removed);
    return removed;
}

int runApplication(const LaunchOptions& options) {
    // SIGINT and SIGTERM end the program through the termination; every thread started
    // from here on inherits the blocked mask, and one thread waits for them.
    platform::blockTerminationSignals();
    std::jthread signalWaiter([](std::stop_token token) {
        while (!token.stop_requested()) {
            if (platform::waitForTerminationSignal(token)) requestTermination();
        }
    });

    removeLeftoversOfKilledSaves();
    headlessRun = options.headless;
    installShell();
    // Without windows nobody answers a save panel: it takes the file it proposes, so a note
    // that scripts save without a name still goes to the documents folder. The screen's own
    // panels replace this while windows are shown.
    platform::FilePanels::setPolicy([](const platform::FilePanelRequest& r) {
        if (!r.save || r.directory.empty() || r.fileName.empty())
            return std::optional<std::vector<std::string>>();
        return std::optional(std::vector<std::string>{r.directory + "/" + r.fileName});
    });
    // The main interface: the menu instance of the application controller, made before any
    // other instance, and the menu bar.
    loadMainMenu();
    {
        std::lock_guard lock(lifeMutex);
        busService =
            platform::ScriptBusService::start(platform::selfApplicationName(), [](const std::string& text, std::string& reply) {
                platform::ScriptDescriptor result;
                const int status = SimpleRunAppleScript(text.c_str(), &result);
                reply = std::move(result.text);
                return status;
            });
    }

    // Launch by opening a document: the reader runs the start-up sequence first. Recorded
    // data of the older versions goes into the recording once the launch has made it.
    OpenTally tally;
    std::vector<std::string> dataFiles;
    for (const auto& path : options.documents) {
        if (isOldDataFile(path)) {
            dataFiles.push_back(path);
            continue;
        }
        ++tally.asked;
        DocumentError error;
        if (DocumentRegistry::shared().open(path, &error)) {
            ++tally.opened;
            platform::tellUser("Opened %s", path.c_str());
        } else {
            platform::tellUserError("Could not open %s: %s", path.c_str(),
                                    whyNotOpened(path, error.localizedDescription).c_str());
        }
    }
    Xelo4DrawAppDelegate::sharedXelo4DrawAppDelegate().applicationDidFinishLaunching();
    for (const auto& path : dataFiles) {
        ++tally.asked;
        if (openOldDataFile(path)) {
            ++tally.opened;
            platform::tellUser("Opened %s into the recording", path.c_str());
        } else {
            platform::tellUserError("Could not open %s: %s", path.c_str(),
                                    whyNotOpened(path, "not recorded data Xelo reads").c_str());
        }
    }
    if (options.afterLaunch) {
        const OpenTally device = options.afterLaunch();
        tally.asked += device.asked;
        tally.opened += device.opened;
    }
    const bool nothingOpened = tally.asked > 0 && tally.opened == 0;

    bool shown = false;
    if (!options.headless && options.runWindows && !runStop.stop_requested()) {
        quitWindows = options.quitWindows;
        guiRunning = true;
        shown = options.runWindows();
        guiRunning = false;
    }
    // Without windows there is nothing left to do when nothing opened.
    const bool giveUp = !shown && nothingOpened;
    if (giveUp)
        platform::tellUserError("Nothing that %s was asked to open could be opened; it ends.",
                                platform::selfApplicationName().c_str());
    else if (!shown)
        platform::RunLoop::main().run(runStop.get_token());

    terminateApplication();
    if (options.afterTermination) options.afterTermination();
    signalWaiter.request_stop();
    signalWaiter.join();
    platform::tellUser("%s ended", platform::selfApplicationName().c_str());
    return giveUp ? 1 : 0;
}

std::string whyNotOpened(const std::string& path, const std::string& documentReason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return "no such file";
    if (status.type() == fs::file_type::directory) return "a folder, not a brain note";
    if (ec) return ec.message();
    if (!std::ifstream(path)) return "not readable (permission denied)";
    return documentReason.empty() ? std::string("not a brain note") : documentReason;
}
