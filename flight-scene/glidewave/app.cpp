// [options]  the command line
// [run]      frames, levels, scripts and the two ways of showing them
#include "flight-scene/glidewave/app.h"

#include <GL/gl.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "flight-scene/glidewave/flight.h"
#include "flight-scene/glidewave/globals.h"
#include "flight-scene/glidewave/scene.h"
#include "flight-scene/glidewave/script.h"
#include "flight-scene/glidewave/view.h"
#include "platform/appkit/window.h"
#include "platform/dnc/dnc.h"
#include "platform/dnc/level_names.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/foundation/system.h"
#include "platform/gl/offscreen.h"
#include "platform/gui/gui.h"
#include "platform/quartz/canvas2d.h"
#include "platform/script/runner.h"
#include "platform/script/script_bus.h"

namespace glidewave {
namespace {

// [options] ------------------------------------------------------------------------------

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until quit
    std::string png;
    std::optional<unsigned> seed;
    int texture = 0;
    int width = 640, height = 480;
};

int usage() {
    std::fprintf(stderr,
                 "usage: glidewave [--headless] [--frames N] [--png FILE] [--seed N] [--texture N] [--size WxH]\n");
    return 2;
}

bool readLong(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end || errno || v < lo || v > hi) return false;
    out = v;
    return true;
}

std::optional<Options> readOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        long v = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames" && more && readLong(argv[i + 1], 0, 100000000, v)) {
            o.frames = v, ++i;
        } else if (a == "--png" && more) {
            o.png = argv[++i];
        } else if (a == "--seed" && more && readLong(argv[i + 1], 0, 4294967295L, v)) {
            o.seed = static_cast<unsigned>(v), ++i;
        } else if (a == "--texture" && more && readLong(argv[i + 1], 0, 4, v)) {
            o.texture = static_cast<int>(v), ++i;
        } else if (a == "--size" && more) {
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192)
                return std::nullopt;
            o.width = w, o.height = h;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

// [run] ----------------------------------------------------------------------------------

class Program {
  public:
    explicit Program(const Options& o) : options_(o) {}

    int run() {
        platform::isMainThread();  // claims the main thread before any other starts
        platform::blockTerminationSignals();
        std::jthread signals([this](std::stop_token token) {
            while (!token.stop_requested())
                if (platform::waitForTerminationSignal(0.2)) platform::performOnMainThread([this] { end(); });
        });
        glidewaveTextureN = options_.texture;
        if (options_.seed) srandom(*options_.seed);
        scene_.load();
        flight_.start();
        platform::NSLog("Glidewave: terrain %dx%d, %.2f units a cell", GridDim, GridDim,
                        static_cast<double>(XYScale));

        auto& center = platform::DistributedNotificationCenter::defaultCenter();
        center.addObserver(this, platform::kXeloLevelChangedNotification, std::nullopt,
                           [this](const platform::DistributedNotification& n) {
                               auto s = n.userInfo.find(platform::kXeloSymbolKey);
                               auto l = n.userInfo.find(platform::kNewLevelKey);
                               if (s == n.userInfo.end() || l == n.userInfo.end()) return;
                               const auto* symbol = std::get_if<std::string>(&s->second);
                               const auto* level = std::get_if<double>(&l->second);
                               if (symbol && level) levels_.take(*symbol, *level);
                           });
        service_ = platform::ScriptBusService::start("Glidewave", [this](const std::string& text, std::string&) {
            return runScript(text, [this](Command c) { return perform(c); });
        });

        int status = 0;
        const bool windowed = !options_.headless && platform::gui::displayAvailable();
        if (windowed) {
            windowed_ = true;
            if (!runWindow()) status = runOffscreen();
        } else {
            status = runOffscreen();
        }

        platform::AppleScriptRunner::quitting().store(true, std::memory_order_release);
        service_.reset();
        center.removeObserver(this);
        signals.request_stop();
        signals.join();
        platform::NSLog("Glidewave: ended after %ld frames", flight_.frames());
        return status;
    }

  private:
    int perform(Command c) {
        if (c == Command::activate) {
            platform::NSLog("Glidewave: activate");
            if (window_) window_->makeKeyAndOrderFront();
        } else {
            platform::NSLog("Glidewave: quit");
            end();
        }
        return 0;
    }

    void end() {
        ending_ = true;
        if (windowed_) platform::gui::quit();
        platform::RunLoop::main().stop();
    }

    // One frame of motion; a line a second tells where the viewer is heading.
    void step(const Arrows& arrows) {
        flight_.frame(levels_, arrows);
        if (flight_.frames() % 60 == 0) {
            const float* v = flight_.viewer();
            platform::NSLog("Glidewave: frame %ld heading %.4f at %.2f %.2f %.2f%s", flight_.frames(),
                            static_cast<double>(v[3]), static_cast<double>(v[0]), static_cast<double>(v[1]),
                            static_cast<double>(v[2]), Keyboard_mode ? " (keyboard)" : "");
        }
    }

    bool framesDone() const { return options_.frames >= 0 && flight_.frames() >= options_.frames; }

    bool runWindow() {
        constexpr double w = 800, h = 600;
        window_ = std::make_unique<platform::Window>(platform::Rect{{0, 0}, {w, h + 22}},
                                                     platform::NSStandardWindowMask, "Glidewave");
        auto* view = window_->contentView().add<GlidewaveView>(window_->contentView().bounds(), scene_, flight_);
        view_ = view;
        auto timer = platform::RunLoop::main().scheduleTimer(1.0 / kFlightControls.framesPerSecond, true, [this] {
            if (!window_->isOpen() && shown_) return end();
            const platform::Rect content = window_->contentView().bounds();
            if (view_->frame() != content) view_->setFrame(content);
            step(view_->arrows());
            view_->setNeedsDisplay(true);
            if (framesDone()) end();
        });
        const bool shown = platform::gui::runIfDisplay([this] {
            window_->center();
            window_->makeKeyAndOrderFront();
            window_->makeFirstResponder(view_);
            shown_ = true;
        });
        timer->invalidate();
        window_.reset();
        view_ = nullptr;
        return shown;
    }

    int runOffscreen() {
        windowed_ = false;
        const bool bounded = options_.frames >= 0;
        if (bounded) {
            // As fast as the flight goes; the run loop still answers scripts between frames.
            while (!framesDone() && !ending_) {
                step({});
                platform::RunLoop::main().runOnce(platform::kDefaultRunLoopMode, 0.0);
            }
        } else {
            auto timer = platform::RunLoop::main().scheduleTimer(1.0 / kFlightControls.framesPerSecond, true,
                                                                 [this] { step({}); });
            if (!ending_) platform::RunLoop::main().run();
            timer->invalidate();
        }
        if (options_.png.empty()) return 0;
        return renderPng() ? 0 : 1;
    }

    bool renderPng() {
        auto context = platform::gl::OffscreenContext::create(options_.width, options_.height);
        if (!context) {
            platform::tellUserError("Glidewave: no offscreen OpenGL here, %s not written", options_.png.c_str());
            return false;
        }
        Wxsize = options_.width;
        Wysize = options_.height;
        scene_.draw(options_.width, options_.height, flight_);
        glFinish();
        const platform::ImageRGBA image = context->readPixels();
        scene_.release();
        context.reset();
        if (!platform::writePNG(image, options_.png)) {
            platform::tellUserError("Glidewave: cannot write %s", options_.png.c_str());
            return false;
        }
        platform::tellUser("Glidewave: frame %ld written to %s", flight_.frames(), options_.png.c_str());
        return true;
    }

    Options options_;
    Scene scene_;
    Flight flight_;
    Levels levels_;
    std::unique_ptr<platform::ScriptBusService> service_;
    std::unique_ptr<platform::Window> window_;
    GlidewaveView* view_ = nullptr;
    bool windowed_ = false;
    bool shown_ = false;
    bool ending_ = false;
};

}  // namespace
}  // namespace glidewave

int glidewaveApplicationMain(int argc, char** argv) {
    const auto options = glidewave::readOptions(argc, argv);
    if (!options) return glidewave::usage();
    glidewave::Program program(*options);
    return program.run();
}
