#pragma once
// The scene windows a builder makes anew at every load: each controller is kept while its
// window is open and goes once the close is over (never inside the window's own close), and
// each further window steps down and right from the newest one, so none hides another.
#include <memory>
#include <vector>

#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"

template <class Controller>
class SceneWindows {
  public:
    size_t count() const { return open_.size(); }
    Controller* at(size_t index) const { return index < open_.size() ? open_[index].get() : nullptr; }

    // Takes a controller whose `Window` is made: centres the window (or steps it from the
    // newest) and has the controller's `windowWillClose` run as it closes.
    Controller& adopt(std::unique_ptr<Controller> controller) {
        Controller* c = controller.get();
        c->Window->willClose = [this, c](platform::Window&) {
            c->windowWillClose();
            for (auto it = open_.begin(); it != open_.end(); ++it) {
                if (it->get() != c) continue;
                std::shared_ptr<Controller> closing(std::move(*it));
                open_.erase(it);
                platform::RunLoop::main().perform([closing] {});
                break;
            }
        };
        c->Window->center();
        if (!open_.empty()) {
            constexpr double kCascade = 24;
            const platform::Rect last = open_.back()->Window->frame();
            const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
            const platform::Point next{last.origin.x + kCascade, last.origin.y - kCascade};
            if (next.y >= screen.minY() && next.x + last.size.width <= screen.maxX()) c->Window->setFrameOrigin(next);
        }
        open_.push_back(std::move(controller));
        return *c;
    }

  private:
    std::vector<std::unique_ptr<Controller>> open_;
};
