#pragma once
// A screen's root view that hands every touch to its controller as a set of one, located in
// the view: the controllers that follow fingers themselves (the main screen, the touch
// screens) take touches as sets, as the phone delivers them.
#include <vector>

#include "phone/runtime/view.h"

namespace phone {

template <class Owner>
class TouchForwardingView : public View {
  public:
    TouchForwardingView(Rect frame, Owner* owner) : View(frame), owner_(owner) {}
    void touchesBegan(const Touch& t) override { owner_->touchesBegan({local(t)}); }
    void touchesMoved(const Touch& t) override { owner_->touchesMoved({local(t)}); }
    void touchesEnded(const Touch& t) override { owner_->touchesEnded({local(t)}); }
    void touchesCancelled(const Touch& t) override { owner_->touchesCancelled({local(t)}); }

  private:
    Touch local(const Touch& t) const {
        Touch copy = t;
        copy.location = t.locationInView(this);
        copy.previousLocation = t.previousLocationInView(this);
        return copy;
    }
    Owner* owner_;
};

}  // namespace phone
