#pragma once
// A segmented control of images, for toolbars of commands: the segments share the width
// equally, and every touch on a segment selects it and sends ValueChanged, the selected
// one included (each touch is one command), unless the control is told to send only for a
// change of segment. Main thread only.
#include <vector>

#include "phone/runtime/controls.h"
#include "phone/runtime/picker.h"

namespace phone {

class ImageSegmentedControl : public Control {
  public:
    // One segment per image.
    explicit ImageSegmentedControl(std::vector<Image> images = {});
    int numberOfSegments() const { return static_cast<int>(images_.size()); }
    int selectedSegmentIndex() const { return selected_; }
    // -1 for none; no ValueChanged.
    void setSelectedSegmentIndex(int index);
    Image imageForSegmentAtIndex(int index) const;
    SegmentedControlStyle segmentedControlStyle() const { return style_; }
    void setSegmentedControlStyle(SegmentedControlStyle style) { style_ = style; }
    Color tintColor() const { return tint_; }
    void setTintColor(Color c) { tint_ = c; }
    // false: a touch on the selected segment sends nothing (ValueChanged only on a change).
    bool sendsOnReselect() const { return sendsOnReselect_; }
    void setSendsOnReselect(bool flag) { sendsOnReselect_ = flag; }
    // The segment under a point of the control's bounds, or -1.
    int segmentAtPoint(Point p) const;

    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch&) override {}
    void touchesEnded(const Touch&) override {}
    void touchesCancelled(const Touch&) override {}
    void drawRect(Canvas2D& canvas, Rect bounds) override;

  private:
    std::vector<Image> images_;
    int selected_ = -1;
    bool sendsOnReselect_ = true;
    SegmentedControlStyle style_ = SegmentedControlStyle::Plain;
    Color tint_{0.33, 0.33, 0.33, 1};
};

}  // namespace phone
