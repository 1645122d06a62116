#include "phone/runtime/segmented.h"

#include <algorithm>
#include <cmath>

namespace phone {

ImageSegmentedControl::ImageSegmentedControl(std::vector<Image> images) : images_(std::move(images)) {}

void ImageSegmentedControl::setSelectedSegmentIndex(int index) {
    selected_ = index >= 0 && index < numberOfSegments() ? index : -1;
    setNeedsDisplay();
}

Image ImageSegmentedControl::imageForSegmentAtIndex(int index) const {
    return index >= 0 && index < numberOfSegments() ? images_[static_cast<size_t>(index)] : nullptr;
}

int ImageSegmentedControl::segmentAtPoint(Point p) const {
    const Rect b = bounds();
    if (images_.empty() || b.size.width <= 0 || p.x < 0 || p.y < 0 || p.x >= b.size.width || p.y >= b.size.height)
        return -1;
    const int i = static_cast<int>(std::floor(p.x / (b.size.width / numberOfSegments())));
    return i < numberOfSegments() ? i : numberOfSegments() - 1;
}

void ImageSegmentedControl::touchesBegan(const Touch& t) {
    if (!isEnabled()) return;
    const int i = segmentAtPoint(t.locationInView(this));
    if (i < 0 || (i == selected_ && !sendsOnReselect_)) return;
    selected_ = i;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged);
}

void ImageSegmentedControl::drawRect(Canvas2D& canvas, Rect b) {
    const int n = numberOfSegments();
    if (n == 0) return;
    const double w = b.size.width / n;
    for (int i = 0; i < n; ++i) {
        const Rect seg{{w * i, 0}, {w, b.size.height}};
        Color fill = tint_;
        if (i == selected_) fill = {std::min(1.0, tint_.red + 0.25), std::min(1.0, tint_.green + 0.25),
                                    std::min(1.0, tint_.blue + 0.25), 1};
        canvas.setFillColor(fill);
        canvas.beginPath();
        canvas.addRect(CGRectInset(seg, 0.5, 0.5));
        canvas.fillPath();
        if (const Image& image = images_[static_cast<size_t>(i)]; image && !image->empty()) {
            const double iw = std::min<double>(image->width, seg.size.width - 4);
            const double ih = std::min<double>(image->height, seg.size.height - 4);
            canvas.drawImage({{seg.origin.x + (seg.size.width - iw) / 2, (seg.size.height - ih) / 2}, {iw, ih}}, *image);
        }
    }
}

}  // namespace phone
