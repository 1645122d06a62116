#pragma once
// Window controllers that live from the load of their interface until their window has
// closed, as the window system's self-releasing controllers do. Never destroyed: controllers
// still open at exit stay until the process ends. Main thread only.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/foundation/runloop.h"

template <class Controller>
class OpenControllers {
  public:
    static OpenControllers& shared() {
        static auto* all = new OpenControllers;
        return *all;
    }
    Controller* add(std::unique_ptr<Controller> controller) {
        all_.push_back(std::move(controller));
        return all_.back().get();
    }
    bool contains(const Controller* c) const {
        return std::any_of(all_.begin(), all_.end(), [c](const auto& p) { return p.get() == c; });
    }
    // Lets go of the controller once the close (and whatever action closed it) has run its
    // course.
    void releaseAfterClose(Controller* c) { platform::releaseClosed(all_, c); }
    std::vector<Controller*> list() const {
        std::vector<Controller*> out;
        for (const auto& p : all_) out.push_back(p.get());
        return out;
    }

  private:
    std::vector<std::unique_ptr<Controller>> all_;
};
