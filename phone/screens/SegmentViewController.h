#pragma once
// The demonstration of segmented controls: four captioned controls in the plain, bordered,
// bar and tinted bar styles; a change logs the segment chosen. Main thread only.
#include <array>
#include <memory>

#include "phone/runtime/controller.h"
#include "phone/runtime/picker.h"

namespace pulvane {

// The captions' colour, shared with the text-field screen's toolbar label.
inline constexpr phone::Color kDemoCaptionColor{76 / 255.0, 86 / 255.0, 108 / 255.0, 1};

class SegmentViewController : public phone::ViewController {
  public:
    SegmentViewController();
    void loadView() override;
    void segmentAction(phone::SegmentedControl* sender);
    phone::SegmentedControl* control(int k) const { return controls_[static_cast<size_t>(k)].get(); }
    phone::Label* caption(int k) const { return captions_[static_cast<size_t>(k)].get(); }
    // The last segment a user chose (-1 before any).
    int lastSelected() const { return lastSelected_; }

  private:
    std::array<std::shared_ptr<phone::SegmentedControl>, 4> controls_;
    std::array<std::shared_ptr<phone::Label>, 4> captions_;
    int lastSelected_ = -1;
};

}  // namespace pulvane
