#include "phone/app/driver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "phone/core/AppDelegate.h"
#include "phone/screens/MainViewController.h"
#include "phone/screens/TouchScreen.h"
#include "phone/core/Picker.h"
#include "phone/core/globals.h"
#include "phone/runtime/application.h"
#include "phone/runtime/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

namespace pulvaneapp {

using namespace pulvane;

namespace {

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string joined(const int* values, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? " " : "") + std::to_string(values[i]);
    return s;
}

std::string joined(const uint8_t* values, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? " " : "") + std::to_string(values[i]);
    return s;
}

BrowserViewController* browser(AppDelegate& app) { return app._picker ? app._picker->bvc() : nullptr; }

}  // namespace

Driver::Driver(AppDelegate& app, std::string connectName, std::string dumpPath)
    : app_(app), connect_(std::move(connectName)), dumpPath_(std::move(dumpPath)) {}

Driver::~Driver() {
    if (timer_) timer_->invalidate();
    dumpState();
}

bool Driver::loadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "Cannot read the script %s\n", path.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        lines_.push_back(line);
    }
    return true;
}

void Driver::start() {
    alertsAtStart_ = phone::Screen::main().alertHistory().size();
    timer_ = platform::RunLoop::main().scheduleTimer(0.05, true, [this] {
        // --connect: the named peer is chosen once it is listed, again after each set-up.
        if (!connect_.empty() && !app_.isConnected() && !app_._inStream) {
            if (BrowserViewController* b = browser(app_); b && !b->currentResolve())
                if (b->selectServiceNamed(connect_) && !connectAsked_) {
                    connectAsked_ = true;
                    platform::NSLog("Driver: connecting to %s", connect_.c_str());
                }
        }
        while (next_ < lines_.size() && step()) {
        }
    });
}

void Driver::fail(const std::string& why) {
    platform::NSLog("Driver: %s", why.c_str());
    phone::Application::shared().quit();
    next_ = lines_.size();
}

// Runs the current line; true when it is done and the next may run at once.
bool Driver::step() {
    const std::string& line = lines_[next_];
    if (!runLine(line)) return false;
    ++next_;
    waitUntil_ = -1;
    return true;
}

bool Driver::runLine(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    phone::Screen& screen = phone::Screen::main();
    auto timedOut = [&](double seconds) {
        if (waitUntil_ < 0) waitUntil_ = now() + seconds;
        if (now() < waitUntil_) return false;
        fail("\"" + line + "\" timed out");
        return true;
    };
    if (verb == "touch") {
        double x = 0, y = 0;
        in >> x >> y;
        screen.tap({x, y});
    } else if (verb == "drag") {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        in >> x1 >> y1 >> x2 >> y2;
        screen.touch({x1, y1}, phone::TouchPhase::Began);
        for (int i = 1; i <= 10; ++i)
            screen.touch({x1 + (x2 - x1) * i / 10, y1 + (y2 - y1) * i / 10}, phone::TouchPhase::Moved);
        screen.touch({x2, y2}, phone::TouchPhase::Ended);
    } else if (verb == "open") {
        int entry = -1;
        in >> entry;
        auto* menu = app_.navigationController && !app_.navigationController->viewControllers().empty()
                         ? dynamic_cast<MainViewController*>(app_.navigationController->viewControllers().front().get())
                         : nullptr;
        if (!menu || entry < 0 || entry >= static_cast<int>(menu->menuList().size()))
            fail("no main menu entry " + std::to_string(entry));
        else
            menu->tableView_didSelectRow(entry);
    } else if (verb == "bar") {
        int segment = -1;
        in >> segment;
        phone::ImageSegmentedControl* bar = transportBar();
        if (!bar) return timedOut(10);
        if (segment < 0 || segment >= bar->numberOfSegments()) {
            fail("no segment " + std::to_string(segment) + " on the transport bar");
        } else {
            // Where the segment is drawn, as a finger would touch it.
            const phone::Rect b = bar->bounds();
            const double w = b.size.width / bar->numberOfSegments();
            screen.tap(bar->convertToScreen({w * (segment + 0.5), b.size.height / 2}));
        }
    } else if (verb == "pick") {
        std::string name;
        std::getline(in >> std::ws, name);
        BrowserViewController* b = browser(app_);
        if (!b || !b->selectServiceNamed(name)) return timedOut(30);
    } else if (verb == "send" || verb == "release") {
        int m = 0, i = 0, v = 0;
        in >> m >> i >> v;
        if (verb == "send")
            AppDelegate::sharedAppDelegate().activateViewNewX(m, i, v);
        else
            AppDelegate::sharedAppDelegate().deactivateViewNewX(m, i, v);
    } else if (verb == "text") {
        std::string text;
        std::getline(in >> std::ws, text);
        std::snprintf(CstrA, sizeof CstrA, "%s", text.c_str());
        platform::NotificationCenter::defaultCenter().post("needsendTextNotification", nullptr);
    } else if (verb == "wait") {
        double seconds = 0;
        in >> seconds;
        if (waitUntil_ < 0) waitUntil_ = now() + seconds;
        return now() >= waitUntil_;
    } else if (verb == "waitfor") {
        std::string what;
        in >> what;
        if (what == "alert") {
            std::string title;
            std::getline(in >> std::ws, title);
            const auto& history = screen.alertHistory();
            for (size_t k = alertsAtStart_; k < history.size(); ++k)
                if (history[k].title == title) return true;
            return timedOut(60);
        }
        double seconds = 30;
        in >> seconds;
        const bool done = what == "connected" ? app_.isConnected() : what == "listening" && app_.isListening();
        if (!done) return timedOut(seconds);
    } else if (verb == "answer") {
        std::string word, button;
        in >> word;
        std::getline(in >> std::ws, button);
        phone::AlertView* alert = screen.topAlert();
        if (!alert) return timedOut(30);
        if (button.empty())
            alert->dismissWithClickedButtonIndex(0);
        else if (!alert->tapButtonTitled(button))
            fail("no button " + button + " on the alert " + alert->title());
    } else if (verb == "dump") {
        dumpState();
    } else if (verb == "shot") {
        std::string path;
        std::getline(in >> std::ws, path);
        screen.writePNG(path);
    } else if (verb == "quit") {
        phone::Application::shared().quit();
    } else {
        fail("unknown step \"" + line + "\"");
    }
    return true;
}

phone::ImageSegmentedControl* Driver::transportBar() const {
    if (!app_.navigationController || app_.navigationController->viewControllers().empty()) return nullptr;
    phone::ViewController* top = app_.navigationController->viewControllers().back().get();
    if (auto* touch = dynamic_cast<TouchScreenViewController*>(top)) return touch->buttonBarSegmentedControl();
    if (auto* menu = dynamic_cast<MainViewController*>(top)) return menu->buttonBarSegmentedControl();
    return nullptr;
}

void Driver::dumpState() const {
    if (dumpPath_.empty()) return;
    const auto& history = phone::Screen::main().alertHistory();
    std::ostringstream out;
    out << "connected " << (app_.isConnected() ? 1 : 0) << "\n";
    out << "listening " << (app_.isListening() ? 1 : 0) << "\n";
    out << "BSModeA " << BSModeA << "\nBSModeB " << BSModeB << "\n";
    out << "bY " << joined(bY, 16) << "\n";
    out << "buY " << joined(buY, 16) << "\n";
    out << "bYb " << joined(bYb, 64) << "\n";
    out << "bXA " << joined(bXA, 68) << "\n";
    out << "alerts " << history.size() << "\n";
    out << "alert " << (history.empty() ? "" : history.back().title) << "\n";
    const std::string text = out.str();
    const std::string temporary = dumpPath_ + ".new";
    {
        std::ofstream f(temporary, std::ios::trunc);
        f << text;
    }
    std::rename(temporary.c_str(), dumpPath_.c_str());
}

}  // namespace pulvaneapp
