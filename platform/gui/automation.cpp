#include "platform/gui/automation.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"
#include "platform/gui/core.h"

namespace platform::gui {

namespace {

// The steady clock in seconds.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') w += line[i++];
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        out.push_back(w);
    }
    return out;
}

View* search(View& v, const std::string& name) {
    if (v.identifier() == name) return &v;
    if (auto* b = dynamic_cast<Button*>(&v); b && b->title() == name) return &v;
    for (auto& sub : v.subviews())
        if (View* found = search(*sub, name)) return found;
    return nullptr;
}

}  // namespace

View* findControl(const std::string& windowTitle, const std::string& control) {
    for (Window* w : Application::shared().visibleWindows()) {
        if (w->title() != windowTitle) continue;
        if (View* v = search(w->contentView(), control)) return v;
        for (auto& d : w->drawers())
            if (View* v = search(d->contentView(), control)) return v;
    }
    return nullptr;
}

Automation Automation::fromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        NSLog("GUI: cannot read the automation file %s", path.c_str());
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return fromText(text.str());
}

Automation Automation::fromText(const std::string& text) {
    Automation a;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        auto w = words(line);
        if (!w.empty()) a.commands_.push_back(std::move(w));
    }
    return a;
}

std::optional<Automation::Shot> Automation::screenshotWanted() {
    auto s = std::move(screenshot_);
    screenshot_.reset();
    return s;
}

namespace {
TabView* findTabView(View& view) {
    if (auto* tabs = dynamic_cast<TabView*>(&view)) return tabs;
    for (auto& sub : view.subviews())
        if (TabView* found = findTabView(*sub)) return found;
    return nullptr;
}
}  // namespace

bool Automation::Deadline::passed(const std::string& value) {
    const double t = steadySeconds();
    if (!since) {
        since = t;
        from = value;
    }
    return t - *since >= 60;
}

bool Automation::stoodStill(double x, double y) {
    const std::pair<double, double> now{x, y};
    if (whereBefore_ == now) {
        whereBefore_.reset();
        return true;
    }
    whereBefore_ = now;
    return false;
}

bool Automation::step(GuiCore& core) {
    if (phase_ > 0) {
        --phase_;
        if (phase_ == 2)
            mouse_->down = true;
        else if (phase_ == 1)
            mouse_->down = false;
        return true;
    }
    if (wait_ > 0) {
        --wait_;
        return true;
    }
    while (next_ < commands_.size()) {
        const std::vector<std::string> c = commands_[next_++];  // a copy: "menu" adds commands
        const std::string& verb = c[0];
        if (verb == "frames" && c.size() > 1) {
            wait_ = std::max(0, std::atoi(c[1].c_str()));
            return true;
        }
        if (verb == "load" && c.size() > 1) {
            loadNibNamed(c[1]);
            wait_ = 2;
            return true;
        }
        if (verb == "windows") {
            for (Window* w : Application::shared().visibleWindows())
                NSLog("GUI: window %s", w->title().c_str());
            continue;
        }
        if (verb == "geometry") {
            const double height = core.screenHeight();
            for (Window* w : Application::shared().visibleWindows()) {
                const Rect f = w->frame();
                NSLog("GUI: frame %s %g %g %g %g", w->title().c_str(), f.origin.x, height - f.maxY(),
                      f.size.width, f.size.height);
                for (auto& d : w->drawers()) {
                    if (!d->isOpen()) continue;
                    const Rect r = d->frameOnScreen();
                    NSLog("GUI: drawer %s %g %g %g %g", w->title().c_str(), r.origin.x, height - r.maxY(),
                          r.size.width, r.size.height);
                }
            }
            continue;
        }
        if (verb == "closebox" && c.size() > 1) {
            Window* w = Application::shared().windowWithTitle(c[1]);
            if (!w) {
                NSLog("GUI: no window titled %s", c[1].c_str());
                continue;
            }
            // The window manager draws it: pressed as the window manager passes it on.
            if (pressCloseBox) {
                if (!pressCloseBox(c[1])) NSLog("GUI: no window titled %s", c[1].c_str());
                wait_ = 1;
                return true;
            }
            // The close box sits at the right end of the title bar.
            const Rect f = w->frame();
            mouse_ = Mouse{f.maxX() - kTitleBarHeight / 2,
                           core.screenHeight() - f.maxY() + kTitleBarHeight / 2, false};
            phase_ = 3;
            return true;
        }
        // The pointer held down: moved to a point, pressed, moved, released, one frame each.
        if (verb == "moveto" && c.size() > 2) {
            const bool down = mouse_ && mouse_->down;
            mouse_ = Mouse{std::atof(c[1].c_str()), std::atof(c[2].c_str()), down};
            wait_ = 1;
            return true;
        }
        if ((verb == "down" || verb == "up") && mouse_) {
            mouse_->down = verb == "down";
            wait_ = 1;
            return true;
        }
        // A press (and a drag) at points of a control, counted from its top-left corner.
        if ((verb == "clickin" && c.size() > 4) || (verb == "dragin" && c.size() > 6)) {
            View* view = findControl(c[1], c[2]);
            double cx = 0, cy = 0;
            if (!view || !core.screenCenterOf(*view, cx, cy)) {
                NSLog("GUI: no control %s in %s", c[2].c_str(), c[1].c_str());
                continue;
            }
            const double left = cx - view->frame().size.width / 2, top = cy - view->frame().size.height / 2;
            auto x = [&](size_t i) { return std::to_string(left + std::atof(c[i].c_str())); };
            auto y = [&](size_t i) { return std::to_string(top + std::atof(c[i].c_str())); };
            std::vector<std::string> then;
            if (verb == "clickin") {
                mouse_ = Mouse{left + std::atof(c[3].c_str()), top + std::atof(c[4].c_str()), false};
                phase_ = 3;
                return true;
            }
            then = {"drag", x(3), y(4), x(5), y(6)};
            commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(next_), then);
            continue;
        }
        if (verb == "drag" && c.size() > 4) {
            const double x0 = std::atof(c[1].c_str()), y0 = std::atof(c[2].c_str());
            const double x1 = std::atof(c[3].c_str()), y1 = std::atof(c[4].c_str());
            mouse_ = Mouse{x0, y0, false};
            std::vector<std::vector<std::string>> then{{"frames", "1"}, {"down"}, {"frames", "1"}};
            constexpr int kSteps = 6;
            for (int k = 1; k <= kSteps; ++k)
                then.push_back({"moveto", std::to_string(x0 + (x1 - x0) * k / kSteps),
                                std::to_string(y0 + (y1 - y0) * k / kSteps)});
            then.push_back({"up"});
            commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(next_), then.begin(),
                             then.end());
            wait_ = 1;
            return true;
        }
        if (verb == "clickat" && c.size() > 2) {
            mouse_ = Mouse{std::atof(c[1].c_str()), std::atof(c[2].c_str()), false};
            phase_ = 3;
            return true;
        }
        if ((verb == "menu" || verb == "openmenu") && c.size() > (verb == "menu" ? 2u : 1u)) {
            // The title first; each submenu on the way opens under the pointer; the last
            // item is clicked once its menu has opened ("openmenu" leaves the menus open).
            MenuItem* title = Application::shared().mainMenu().itemWithTitle(c[1]);
            double x = 0, y = 0;
            // A title the window's bar had no room for is under its last title.
            const bool folded = title && core.isFolded(title);
            if (!title || !(folded ? core.foldedMenusCenter(x, y) : core.screenCenterOf(*title, x, y))) {
                NSLog("GUI: no menu %s", c[1].c_str());
                continue;
            }
            mouse_ = Mouse{x, y, false};
            phase_ = 3;
            std::vector<std::vector<std::string>> then{{"frames", "2"}};
            if (folded) {
                then.push_back({"menuhover", c[1]});
                then.push_back({"frames", "3"});
            }
            const size_t hovered = verb == "menu" ? c.size() - 1 : c.size();
            for (size_t end = 3; end <= hovered; ++end) {
                std::vector<std::string> hover{"menuhover"};
                hover.insert(hover.end(), c.begin() + 1, c.begin() + static_cast<std::ptrdiff_t>(end));
                then.push_back(std::move(hover));
                then.push_back({"frames", "3"});
            }
            if (verb == "menu") {
                std::vector<std::string> click{"menuitem"};
                click.insert(click.end(), c.begin() + 1, c.end());
                then.push_back(std::move(click));
            }
            commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(next_), then.begin(),
                             then.end());
            return true;
        }
        if ((verb == "menuitem" && c.size() > 2) || (verb == "menuhover" && c.size() > 1)) {
            // The path of titles from the menu bar down.
            MenuItem* item = Application::shared().mainMenu().itemWithTitle(c[1]);
            for (size_t i = 2; item && i < c.size(); ++i)
                item = item->submenu() ? item->submenu()->itemWithTitle(c[i]) : nullptr;
            double x = 0, y = 0;
            if (!item || !core.screenCenterOf(*item, x, y)) {
                NSLog("GUI: no menu item %s in %s", c.back().c_str(), c[c.size() - 2].c_str());
                continue;
            }
            mouse_ = Mouse{x, y, false};
            if (verb == "menuitem") phase_ = 3;
            return true;
        }
        if (verb == "tab" && c.size() > 2) {
            // As a click on the tab: the tab view's handlers run.
            Window* w = Application::shared().windowWithTitle(c[1]);
            TabView* tabs = w ? findTabView(w->contentView()) : nullptr;
            const int index = tabs ? tabs->indexOfTabViewItemWithIdentifier(c[2]) : -1;
            if (index < 0) {
                NSLog("GUI: no tab %s in a window titled %s", c[2].c_str(), c[1].c_str());
                continue;
            }
            tabs->clickTabAtIndex(index);
            wait_ = 2;
            return true;
        }
        if (verb == "close" && c.size() > 1) {
            if (Window* w = Application::shared().windowWithTitle(c[1]))
                w->close();
            else
                NSLog("GUI: no window titled %s", c[1].c_str());
            wait_ = 1;
            return true;
        }
        if ((verb == "click" || verb == "print" || verb == "title") && c.size() > 2) {
            View* v = findControl(c[1], c[2]);
            if (!v) {
                NSLog("GUI: no control %s in a window titled %s", c[2].c_str(), c[1].c_str());
                continue;
            }
            if (verb == "print") {
                auto* control = dynamic_cast<Control*>(v);
                std::string value = control ? control->stringValue() : std::string();
                // A table: the first column's rows, one after another.
                if (auto* table = dynamic_cast<TableView*>(v)) {
                    value.clear();
                    for (int row = 0; row < table->numberOfRows(); ++row)
                        value += (row ? " | " : "") + table->textAt(0, row);
                }
                NSLog("GUI: %s/%s = %s", c[1].c_str(), c[2].c_str(), value.c_str());
                continue;
            }
            if (verb == "title") {
                auto* button = dynamic_cast<Button*>(v);
                NSLog("GUI: %s/%s title = %s", c[1].c_str(), c[2].c_str(),
                      button ? button->title().c_str() : "");
                continue;
            }
            double x = 0, y = 0;
            if (!core.screenCenterOf(*v, x, y)) {
                NSLog("GUI: control %s is not on screen", c[2].c_str());
                continue;
            }
            mouse_ = Mouse{x, y, false};
            phase_ = 3;
            return true;
        }
        if (verb == "choose" && c.size() > 3) {
            View* v = findControl(c[1], c[2]);
            const long item = std::strtol(c[3].c_str(), nullptr, 10);
            auto* popup = dynamic_cast<PopUpButton*>(v);
            auto* matrix = dynamic_cast<Matrix*>(v);
            if (popup && item >= 0 && item < popup->numberOfItems()) {
                popup->selectItemAtIndex(static_cast<int>(item));
                popup->sendAction();
            } else if (matrix && matrix->selectCellWithTag(static_cast<int>(item))) {
                matrix->sendAction();
            } else {
                NSLog("GUI: no item %s of a pop-up or matrix %s in a window titled %s", c[3].c_str(),
                      c[2].c_str(), c[1].c_str());
            }
            continue;
        }
        if (verb == "screenshot" && c.size() > 1) {
            screenshot_ = Shot{c[1], c.size() > 2 ? c[2] : std::string()};
            wait_ = 1;
            return true;
        }
        if (verb == "drawn" && c.size() > 1) {
            const std::optional<uint64_t> n = framesDrawn ? framesDrawn(c[1]) : std::nullopt;
            if (n)
                NSLog("GUI: drawn %s %llu", c[1].c_str(), static_cast<unsigned long long>(*n));
            else
                NSLog("GUI: no window titled %s drawn", c[1].c_str());
            continue;
        }
        if (verb == "waitdrawn" && c.size() > 2) {
            // A minute at most: the window an action opens comes a frame or more after it, and
            // a window whose picture does not change is not drawn again.
            const std::optional<uint64_t> drawn = framesDrawn ? framesDrawn(c[1]) : std::nullopt;
            const bool there = drawn.has_value();
            const uint64_t count = drawn.value_or(0);
            const bool late = deadline_.passed();
            // The count to wait from is the first one the window shows.
            if (there && !drawnFrom_) drawnFrom_ = count;
            const bool done = there && count >= drawnFrom_.value_or(0) + std::strtoull(c[2].c_str(), nullptr, 10);
            if (!done && framesDrawn && !late) {
                --next_;
                return true;
            }
            if (!there)
                NSLog("GUI: no window titled %s drawn", c[1].c_str());
            else if (!done)
                NSLog("GUI: %s not drawn again", c[1].c_str());
            deadline_.end();
            drawnFrom_.reset();
            continue;
        }
        if (verb == "answer" && c.size() > 1) {
            GuiCore::Question* q = core.question();
            if (!q || q->answer) {
                --next_;  // asked later: try again next frame
                return true;
            }
            if (c.size() > 2) q->path = c[2];
            q->answer = std::atoi(c[1].c_str());
            wait_ = 2;
            return true;
        }
        if (verb == "where" && c.size() > 1) {
            // Where a test beside the program points with the real pointer.
            MenuItem* item = Application::shared().mainMenu().itemWithTitle(c[1]);
            for (size_t i = 2; item && i < c.size(); ++i)
                item = item->submenu() ? item->submenu()->itemWithTitle(c[i]) : nullptr;
            double x = 0, y = 0;
            if (!item) {
                NSLog("GUI: no menu item %s", c.back().c_str());
                continue;
            }
            // A title folded under the last title: that title is where a user goes first.
            if (c.size() == 2 && core.isFolded(item) && core.foldedMenusCenter(x, y)) {
                NSLog("GUI: where %s %.0f %.0f", c.back().c_str(), x, y);
                NSLog("GUI: folded %s", c.back().c_str());
                continue;
            }
            if (!core.screenCenterOf(*item, x, y) || !stoodStill(x, y)) {
                --next_;  // its menu is not open yet, or still finding its place
                return true;
            }
            NSLog("GUI: where %s %.0f %.0f", c.back().c_str(), x, y);
            continue;
        }
        if (verb == "whereentry" && c.size() > 1) {
            // A title's own entry: in the bar, or in the folded titles' menu once it is open.
            MenuItem* item = Application::shared().mainMenu().itemWithTitle(c[1]);
            double x = 0, y = 0;
            if (!item) {
                NSLog("GUI: no menu %s", c[1].c_str());
                continue;
            }
            if (!core.screenCenterOf(*item, x, y) || !stoodStill(x, y)) {
                --next_;
                return true;
            }
            NSLog("GUI: where entry %s %.0f %.0f", c[1].c_str(), x, y);
            continue;
        }
        if (verb == "place" && c.size() > 3) {
            Window* w = Application::shared().windowWithTitle(c[1]);
            if (!w) {
                NSLog("GUI: no window titled %s", c[1].c_str());
                continue;
            }
            w->setFrameTopLeftPoint({std::atof(c[2].c_str()), core.screenHeight() - std::atof(c[3].c_str())});
            wait_ = 1;
            return true;
        }
        if (verb == "asked") {
            GuiCore::Question* q = core.question();
            if (!q || q->answer) {
                --next_;  // none on screen yet
                return true;
            }
            NSLog("GUI: asked %s", q->title.c_str());
            continue;
        }
        // waittitle WINDOW CONTROL TEXT FRAMES: until the button's title reads TEXT, at most
        // FRAMES frames (a loaded machine opens and starts things later than a quiet one).
        if (verb == "waittitle" && c.size() > 4) {
            auto* button = dynamic_cast<Button*>(findControl(c[1], c[2]));
            if ((!button || button->title() != c[3]) && ++waitedFrames_ < std::atoi(c[4].c_str())) {
                --next_;
                return true;
            }
            waitedFrames_ = 0;
            continue;
        }
        if ((verb == "waitchange" && c.size() > 2) || (verb == "waitvalue" && c.size() > 3)) {
            auto* control = dynamic_cast<Control*>(findControl(c[1], c[2]));
            const std::string value = control ? control->stringValue() : std::string();
            const bool late = deadline_.passed(value);
            if (verb == "waitchange" ? value == deadline_.from : value != c[3]) {
                if (!late) {
                    --next_;
                    return true;
                }
                if (verb == "waitchange")
                    NSLog("GUI: no change of %s", c[2].c_str());
                else
                    NSLog("GUI: no value %s of %s", c[3].c_str(), c[2].c_str());
            }
            deadline_.end();
            continue;
        }
        if (verb == "waitfile" && c.size() > 1) {
            std::error_code error;
            if (!std::filesystem::exists(c[1], error)) {
                --next_;
                return true;
            }
            continue;
        }
        if (verb == "key" && c.size() > 1) {
            // A key as the screen host delivers it, after the next frame.
            static const std::pair<const char*, uint16_t> kKeys[] = {
                {"Return", kVK_Return}, {"Enter", kVK_ANSI_KeypadEnter}, {"Escape", kVK_Escape}};
            bool known = false;
            for (const auto& [name, code] : kKeys)
                if (c[1] == name) {
                    core.queueKey(Event::key(EventType::KeyDown, code, 0, code == kVK_Escape ? "\x1b" : "\r"));
                    known = true;
                }
            if (!known) NSLog("GUI: no key %s", c[1].c_str());
            wait_ = 2;
            return true;
        }
        if (verb == "clickanswer" && c.size() > 1) {
            // The button pressed with the pointer, once the question has been drawn.
            double x = 0, y = 0;
            GuiCore::Question* q = core.question();
            if (!q || q->answer || !core.questionButtonCenter(std::atoi(c[1].c_str()), x, y)) {
                --next_;
                return true;
            }
            mouse_ = Mouse{x, y, false};
            phase_ = 3;
            return true;
        }
        if (verb == "cpu") {
            // For measuring the program from outside: the processor time of all its threads.
            rusage use{};
            ::getrusage(RUSAGE_SELF, &use);
            const double cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                               static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
            const double wall = steadySeconds();
            NSLog("GUI: cpu %.4f at %.4f", cpu, wall);
            continue;
        }
        if (verb == "note" && c.size() > 1) {
            NSLog("GUI: note %s", c[1].c_str());
            continue;
        }
        if (verb == "quit") return false;
        NSLog("GUI: unknown automation command %s", verb.c_str());
    }
    return true;
}

}  // namespace platform::gui
