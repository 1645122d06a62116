// The screen host: every window of the program on the screen as a top-level window of its
// own (screen_windows.h), the main run loop turned between frames, and the questions,
// panels and file panels of the models asked on the screen.
//
//   [frames]    a turn of the loop, and a frame when something changed
//   [questions] alerts, file panels, modal panels and progress panels on the screen
//   [run]       runIfDisplay
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <poll.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/appkit.h"
#include "platform/capture/screen_capture.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/gl/displays.h"
#include "platform/gl/offscreen.h"
#include "platform/gui/automation.h"
#include "platform/gui/core.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_check.h"
#include "platform/gui/input_events.h"
#include "platform/gui/screen_windows.h"
#include "platform/quartz/canvas2d.h"

namespace platform::gui {

// Ends the program as setDisplayLostAction says when the screen's X connection breaks.
void watchScreenConnection();

namespace {

bool quitRequested = false;

struct Host {
    GuiCore* core = nullptr;
    ScreenWindows* screen = nullptr;
    std::optional<Automation> automation;
    double lastFrame = 0;
    // Something happened since the last frame that may change what a window shows.
    bool wantFrame = true;
    std::shared_ptr<FileSource> connection;
};
Host* currentHost = nullptr;

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// ---- [frames] --------------------------------------------------------------------------

// At most at the display's rate.
constexpr double kFrameInterval = 1.0 / 60;
// A frame at least this often while nothing seems to happen: what changed unseen shows then.
constexpr double kRestingFrameInterval = 0.5;

void saveShot(Host& host, const Automation::Shot& shot) {
    std::optional<ImageRGBA> image = host.screen->picture(shot.window);
    if (image && writePNG(*image, shot.path))
        NSLog("GUI: screenshot %s", shot.path.c_str());
    else
        NSLog("GUI: cannot write the screenshot %s", shot.path.c_str());
}

// One frame: the windows the models show, the views' pictures, the ImGui frame, the windows
// whose picture changed drawn, then the actions the frame triggered and the script's next step.
void renderFrame(Host& host) {
    GuiCore& core = *host.core;
    ScreenWindows& screen = *host.screen;
    host.lastFrame = now();
    host.wantFrame = false;
    screen.syncModels();
    screen.makeShareCurrent();
    core.renderContentViews([] { glfwMakeContextCurrent(nullptr); },
                            [&] {
                                gl::OffscreenContext::clearCurrent();
                                screen.makeShareCurrent();
                            });
    // Pictures uploaded in the shared context are seen by every window's.
    glFlush();
    std::optional<std::pair<double, double>> scripted;
    bool scriptedDown = false;
    if (host.automation)
        if (auto m = host.automation->mouse()) {
            scripted = std::make_pair(m->x, m->y);
            scriptedDown = m->down;
        }
    screen.feedInput(scripted, scriptedDown);
    ImGui::NewFrame();
    core.build(screen.widthInPoints(), screen.heightInPoints());
    core.endFrame();
    ImGui::Render();
    screen.present();
    if (host.automation)
        if (auto shot = host.automation->screenshotWanted()) saveShot(host, *shot);
    core.runDeferred();
    // The frame's actions ran outside the loop's turns: resting timers look again, and what
    // they changed shows in the next frame.
    RunLoop::main().wakeResting();
    if (host.automation && !host.automation->step(core)) quitRequested = true;
    if (host.automation && !host.automation->done()) host.wantFrame = true;
}

bool wantsFrame(Host& host) {
    if (host.wantFrame || host.screen->eventsHappened() || host.screen->oneSurface()) return true;
    if (host.automation && !host.automation->done()) return true;
    if (host.core->animating() || host.core->question() || ImGui::GetIO().WantTextInput) return true;
    return host.core->contentViewsNeedDisplay();
}

void turn(Host& host, unsigned mode) {
    host.screen->pollEvents();
    if (RunLoop::main().runOnce(mode, 0.0) > 0) host.wantFrame = true;
    const double t = now();
    const bool want = wantsFrame(host);
    const double due = host.lastFrame + (want ? kFrameInterval : kRestingFrameInterval);
    if (t >= due) {
        renderFrame(host);
        return;
    }
    // Nothing to draw yet: asleep until an event, work for the loop, a timer or the frame.
    // Events Xlib read already wait in its queue, where the connection shows none.
    host.screen->pollEvents();
    if (host.screen->eventsHappened() && !want) return;
    if (RunLoop::main().runOnce(mode, due - t) > 0) host.wantFrame = true;
}

// ---- [questions] -----------------------------------------------------------------------

// Asks a question on screen and runs frames (modal mode) until it is answered.
std::optional<int> askOnScreen(std::unique_ptr<GuiCore::Question> q, std::string* path = nullptr) {
    Host* host = currentHost;
    if (!host) return std::nullopt;
    host->core->ask(std::move(q));
    host->wantFrame = true;
    while (!quitRequested && host->core->question() && !host->core->question()->answer)
        turn(*host, kModalPanelRunLoopMode);
    auto answered = host->core->takeQuestion();
    host->wantFrame = true;
    if (!answered || !answered->answer) return std::nullopt;
    if (path) *path = answered->path;
    return answered->answer;
}

// The button Escape presses: one titled Cancel, else the only one (an alert that just
// tells something), else none.
int cancelButtonOf(const std::vector<std::string>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == "Cancel") return static_cast<int>(i);
    return buttons.size() == 1 ? 0 : -1;
}

void installPolicies(Host& host) {
    Alert::setAnswerPolicy([](const Alert& alert) {
        auto q = std::make_unique<GuiCore::Question>();
        q->title = alert.messageText;
        q->message = alert.informativeText;
        q->buttons = alert.buttons();
        q->cancelButton = cancelButtonOf(q->buttons);
        return askOnScreen(std::move(q)).value_or(0);
    });
    // A modal panel owns the screen until it ends: frames run in the modal-panel mode, and the
    // other windows take no input meanwhile.
    ModalPanels::setPolicy([&host](Window& panel, const std::function<bool()>& running) {
        Window* before = host.core->modalWindow();
        host.core->setModalWindow(&panel);
        host.wantFrame = true;
        while (!quitRequested && running() && panel.isOpen()) turn(host, kModalPanelRunLoopMode);
        host.core->setModalWindow(before);
        host.wantFrame = true;
    });
    // A long step of the main thread shows its panel and keeps the screen answering:
    // each report runs one turn in the modal-panel mode (the step's own timers wait).
    ProgressPanel::setPolicy([&host](const std::string& title, std::optional<double> fraction) {
        GuiCore::Question* q = host.core->question();
        const bool ours = q && q->progress;
        if (!fraction) {
            if (ours) host.core->takeQuestion();
            host.wantFrame = true;
            return;
        }
        if (!q) {
            auto panel = std::make_unique<GuiCore::Question>();
            panel->title = title;
            host.core->ask(std::move(panel));
            q = host.core->question();
        } else if (!ours) {
            q = nullptr;  // a question of its own is up: only answer
        }
        if (q) q->progress = *fraction;
        host.wantFrame = true;
        turn(host, kModalPanelRunLoopMode);
    });
    FilePanels::setPolicy([](const FilePanelRequest& r) -> std::optional<std::vector<std::string>> {
        auto q = std::make_unique<GuiCore::Question>();
        q->title = r.save ? "Save" : "Open";
        q->message = r.prompt;
        q->filePanel = true;
        q->path = r.directory.empty() ? r.fileName : r.directory + "/" + r.fileName;
        q->buttons = {"Cancel", r.save ? "Save" : "Open"};
        q->defaultButton = 1;
        q->cancelButton = 0;
        std::string path;
        auto answer = askOnScreen(std::move(q), &path);
        if (!answer || *answer != 1 || path.empty()) return std::nullopt;
        return std::vector<std::string>{path};
    });
    // Offscreen contexts made current on the main thread between renderings (by views that
    // draw from their own threads too) take the windows' contexts away for that time.
    gl::setHostContext([&host] { return host.screen->isOwnContextCurrent(); },
                       [] { glfwMakeContextCurrent(nullptr); }, [&host] { host.screen->makeShareCurrent(); });
    // The screens as GLFW sees them, for views that check their renderers.
    gl::setDisplaySource([]() -> std::optional<std::vector<gl::DisplayDescription>> {
        int count = 0;
        GLFWmonitor** monitors = glfwGetMonitors(&count);
        if (!monitors) return std::nullopt;
        std::vector<gl::DisplayDescription> out;
        for (int i = 0; i < count && i < 32; ++i) {
            const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
            if (!mode) return std::nullopt;
            int x = 0, y = 0;
            glfwGetMonitorPos(monitors[i], &x, &y);
            gl::DisplayDescription d;
            d.displayID = static_cast<uint32_t>(i + 1);
            d.displayMask = 1u << i;
            d.bounds = {{static_cast<double>(x), static_cast<double>(y)},
                        {static_cast<double>(mode->width), static_cast<double>(mode->height)}};
            // Eight bits a colour are stored in 32-bit pixels.
            int bits = mode->redBits + mode->greenBits + mode->blueBits;
            d.mode = {{"BitsPerPixel", static_cast<double>(bits == 24 ? 32 : bits)},
                      {"RefreshRate", static_cast<double>(mode->refreshRate)}};
            out.push_back(std::move(d));
        }
        return out;
    });
}

void removePolicies() {
    gl::setDisplaySource({});
    capture::setScreenCaptureBackend(nullptr);
    Alert::resetAnswerPolicy();
    FilePanels::resetPolicy();
    ProgressPanel::resetPolicy();
    ModalPanels::resetPolicy();
    gl::setHostContext({}, {}, {});
}

}  // namespace

// ---- [run] -----------------------------------------------------------------------------

bool displayAvailable() {
    const char* headless = std::getenv("XELO_HEADLESS");
    if (headless && std::strcmp(headless, "1") == 0) return false;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

void quit() { quitRequested = true; }

bool runIfDisplay(const std::function<void()>& onScreen) {
    if (!displayAvailable() || !glfwInit()) {
        tellUser("No display: running without windows");
        return false;
    }
    // The windows are the running program's: a task bar names them after it.
    const std::string program = program_invocation_short_name && *program_invocation_short_name
                                    ? program_invocation_short_name
                                    : "xelo";
    // XELO_ONE_SURFACE=1: the first host's way, all windows in one, for measuring against.
    const char* one = std::getenv("XELO_ONE_SURFACE");
    const bool oneSurface = one && std::strcmp(one, "1") == 0;
    auto core = std::make_unique<GuiCore>(oneSurface ? GuiCore::Surface::One : GuiCore::Surface::PerWindow);
    auto screen = std::make_unique<ScreenWindows>(*core, program, oneSurface);
    if (!screen->open()) {
        tellUser("No display: running without windows");
        screen.reset();
        core.reset();
        glfwTerminate();
        return false;
    }
    Host host;
    host.core = core.get();
    host.screen = screen.get();
    core->setScreenHeight(screen->heightInPoints());
    watchScreenConnection();
    // Grabs of the screen need the X server itself; without one each grab says so.
    capture::useX11ScreenCapture();
    currentHost = &host;
    setShowingWindows(true);
    EventDispatcher::shared().setApplicationActive(false);
    registerGuiCheckInterface();
    if (const char* script = std::getenv("XELO_GUI_SCRIPT"); script && *script) {
        host.automation = Automation::fromFile(script);
        host.automation->framesDrawn = [&host](const std::string& title) {
            return host.screen->framesDrawn(title);
        };
        host.automation->pressCloseBox = [&host](const std::string& title) {
            Window* w = Application::shared().windowWithTitle(title);
            if (!w) return false;
            host.core->pressCloseBox(*w);
            return true;
        };
    }
    installPolicies(host);
    quitRequested = false;
    RunLoop::bindMainThread();
    // The X connection wakes the loop in every mode: events come while questions are up too.
    if (const int fd = screen->connectionFd(); fd >= 0)
        host.connection = RunLoop::main().addFileSource(
            fd, POLLIN, [&host](FileSource&, short) { host.screen->gatherEvents(); }, kCommonRunLoopModes);
    if (onScreen) onScreen();
    while (!quitRequested) turn(host, kDefaultRunLoopMode);

    if (host.connection) host.connection->invalidate();
    removePolicies();
    currentHost = nullptr;
    setShowingWindows(false);
    Application::shared().setMenuBarsInWindows(false);
    // The core's textures go while their context is current; then the windows.
    gl::OffscreenContext::clearCurrent();
    screen->makeShareCurrent();
    core->setBeforeMenuAction(nullptr);
    core.reset();
    screen.reset();
    glfwTerminate();
    return true;
}

}  // namespace platform::gui
