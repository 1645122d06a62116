#include "phone/runtime/picker.h"

#include <algorithm>
#include <cmath>

#include "phone/runtime/text.h"

namespace phone {

namespace {
constexpr double kColumnGap = 4;
constexpr double kDefaultRowHeight = 40;
constexpr double kSideMargin = 10;
}  // namespace

// ---- PickerView ---------------------------------------------------------------------------

PickerView::PickerView(Rect frame) : View(frame) {}

int PickerView::numberOfComponents() const {
    return dataSource_ ? std::max(0, dataSource_->numberOfComponentsInPickerView(const_cast<PickerView&>(*this))) : 0;
}

int PickerView::numberOfRowsInComponent(int component) const {
    if (!dataSource_ || component < 0 || component >= numberOfComponents()) return 0;
    return std::max(0, dataSource_->pickerView_numberOfRowsInComponent(const_cast<PickerView&>(*this), component));
}

double PickerView::widthForComponent(int component) const {
    const double w = delegate_ ? delegate_->pickerView_widthForComponent(const_cast<PickerView&>(*this), component) : -1;
    if (w >= 0) return w;
    const int n = std::max(1, numberOfComponents());
    return std::max(0.0, (bounds().size.width - 2 * kSideMargin - kColumnGap * (n - 1)) / n);
}

double PickerView::rowHeightForComponent(int component) const {
    const double h = delegate_ ? delegate_->pickerView_rowHeightForComponent(const_cast<PickerView&>(*this), component) : -1;
    return h > 0 ? h : kDefaultRowHeight;
}

int PickerView::selectedRowInComponent(int component) const {
    const int rows = numberOfRowsInComponent(component);
    if (rows == 0) return -1;
    if (selected_.size() <= static_cast<size_t>(component)) selected_.resize(component + 1, 0);
    return std::clamp(selected_[component], 0, rows - 1);
}

void PickerView::selectRow(int row, int component, bool animated) {
    (void)animated;
    const int rows = numberOfRowsInComponent(component);
    if (rows == 0) return;
    if (selected_.size() <= static_cast<size_t>(component)) selected_.resize(component + 1, 0);
    selected_[component] = std::clamp(row, 0, rows - 1);
    setNeedsDisplay();
}

void PickerView::reloadAllComponents() {
    selected_.resize(std::max(0, numberOfComponents()), 0);
    for (int c = 0; c < numberOfComponents(); ++c) selectRow(selectedRowInComponent(c), c);
    setNeedsDisplay();
}

void PickerView::spinToRow(int row, int component) {
    const int rows = numberOfRowsInComponent(component);
    if (rows == 0) return;
    selectRow(row, component);
    if (delegate_) delegate_->pickerView_didSelectRow(*this, selectedRowInComponent(component), component);
}

std::vector<double> PickerView::columnLefts() const {
    const int n = numberOfComponents();
    double total = 0;
    for (int c = 0; c < n; ++c) total += widthForComponent(c) + (c ? kColumnGap : 0);
    std::vector<double> lefts;
    double x = std::max(0.0, (bounds().size.width - total) / 2);
    for (int c = 0; c < n; ++c) {
        lefts.push_back(x);
        x += widthForComponent(c) + kColumnGap;
    }
    return lefts;
}

int PickerView::componentAtX(double x) const {
    const auto lefts = columnLefts();
    for (size_t c = 0; c < lefts.size(); ++c)
        if (x >= lefts[c] && x < lefts[c] + widthForComponent(static_cast<int>(c))) return static_cast<int>(c);
    return -1;
}

Rect PickerView::selectionBand() const {
    const double h = numberOfComponents() > 0 ? rowHeightForComponent(0) : kDefaultRowHeight;
    return {{0, (bounds().size.height - h) / 2}, {bounds().size.width, h}};
}

Size PickerView::sizeThatFits(Size size) const { return {size.width > 0 ? size.width : 320, kHeight}; }

void PickerView::drawRow(Canvas2D& canvas, int row, int component, Rect cell) {
    std::shared_ptr<View> rowView = delegate_ ? delegate_->pickerView_viewForRow(*this, row, component) : nullptr;
    if (rowView) {
        // A row view draws in its own bounds, clipped to the cell it shows in.
        canvas.saveGState();
        canvas.beginPath();
        canvas.addRect(cell);
        canvas.clip();
        canvas.translate(cell.origin.x, cell.origin.y + (cell.size.height - rowView->bounds().size.height) / 2);
        rowView->paint(canvas);
        canvas.restoreGState();
        return;
    }
    const std::string title = delegate_ ? delegate_->pickerView_titleForRow(*this, row, component) : "";
    const Font font = Font::boldSystemFontOfSize(20);
    drawTextInRect(canvas, truncateTail(title, font, cell.size.width - 12), font, Color::black(),
                   CGRectInset(cell, 6, 0), TextAlignment::Left);
}

void PickerView::drawRect(Canvas2D& canvas, Rect b) {
    // The frame around the wheels.
    canvas.setFillColor({0.16, 0.17, 0.21, 1});
    canvas.fillRect(b);
    const auto lefts = columnLefts();
    const double inset = 8;
    for (int c = 0; c < static_cast<int>(lefts.size()); ++c) {
        const double w = widthForComponent(c);
        const double h = rowHeightForComponent(c);
        const Rect wheel{{lefts[c], inset}, {w, b.size.height - 2 * inset}};
        canvas.setFillColor(Color::white());
        canvas.fillRect(wheel);
        canvas.saveGState();
        canvas.beginPath();
        canvas.addRect(wheel);
        canvas.clip();
        const int rows = numberOfRowsInComponent(c);
        const int selected = selectedRowInComponent(c);
        const double middle = (b.size.height - h) / 2;
        for (int r = 0; r < rows; ++r) {
            const double y = middle + (r - selected) * h;
            if (y + h < wheel.origin.y || y > wheel.origin.y + wheel.size.height) continue;
            drawRow(canvas, r, c, {{lefts[c], y}, {w, h}});
        }
        // The wheel's curve: rows fade towards its top and bottom.
        for (int i = 0; i < 6; ++i) {
            canvas.setFillColor({0.2, 0.2, 0.25, 0.12});
            canvas.fillRect({{wheel.origin.x, wheel.origin.y}, {w, 6.0 * (6 - i)}});
            canvas.fillRect({{wheel.origin.x, wheel.origin.y + wheel.size.height - 6.0 * (6 - i)}, {w, 6.0 * (6 - i)}});
        }
        canvas.restoreGState();
    }
    if (showsIndicator_ && !lefts.empty()) {
        const Rect band = selectionBand();
        canvas.setFillColor({0.55, 0.6, 0.85, 0.35});
        canvas.fillRect(CGRectInset(band, 2, 0));
        canvas.setStrokeColor({0.35, 0.38, 0.55, 1});
        canvas.setLineWidth(1);
        canvas.strokeRect(CGRectInset(band, 2.5, 0.5));
    }
}

void PickerView::touchesBegan(const Touch& t) {
    touchStart_ = t.locationInView(this);
    tracking_ = true;
}

void PickerView::touchesMoved(const Touch&) {}

void PickerView::touchesEnded(const Touch& t) {
    if (!tracking_) return;
    tracking_ = false;
    const Point end = t.locationInView(this);
    const int c = componentAtX(touchStart_.x);
    if (c < 0) return;
    const double h = rowHeightForComponent(c);
    const double dy = end.y - touchStart_.y;
    int target;
    if (std::abs(dy) < 8) {
        // A tap on a row above or below the band spins it into the band.
        const Rect band = selectionBand();
        target = selectedRowInComponent(c) + static_cast<int>(std::floor((end.y - band.origin.y) / h));
    } else {
        // A drag moves the wheel with the finger, a row per row height.
        target = selectedRowInComponent(c) - static_cast<int>(std::lround(dy / h));
    }
    const int rows = numberOfRowsInComponent(c);
    target = std::clamp(target, 0, std::max(0, rows - 1));
    if (rows > 0) spinToRow(target, c);
}

void PickerView::touchesCancelled(const Touch&) { tracking_ = false; }

// ---- SegmentedControl ---------------------------------------------------------------------

SegmentedControl::SegmentedControl(std::vector<std::string> items, Rect frame)
    : Control(frame), items_(std::move(items)) {}

std::string SegmentedControl::titleForSegmentAtIndex(int index) const {
    return index >= 0 && index < numberOfSegments() ? items_[index] : "";
}

void SegmentedControl::setImageForSegmentAtIndex(Image image, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    images_.resize(items_.size());
    images_[static_cast<size_t>(index)] = std::move(image);
    setNeedsDisplay();
}

Image SegmentedControl::imageForSegmentAtIndex(int index) const {
    return index >= 0 && index < static_cast<int>(images_.size()) ? images_[static_cast<size_t>(index)] : nullptr;
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    setNeedsDisplay();
}

Rect SegmentedControl::segmentFrame(int index) const {
    const double w = numberOfSegments() ? bounds().size.width / numberOfSegments() : 0;
    return {{w * index, 0}, {w, bounds().size.height}};
}

void SegmentedControl::tapSegment(int index) {
    if (!isEnabled() || index < 0 || index >= numberOfSegments() || index == selected_) return;
    selected_ = index;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged);
}

void SegmentedControl::touchesEnded(const Touch& t) {
    const Point p = t.locationInView(this);
    if (!pointInside(p)) return;
    for (int i = 0; i < numberOfSegments(); ++i)
        if (segmentFrame(i).contains(p)) {
            tapSegment(i);
            return;
        }
}

void SegmentedControl::drawRect(Canvas2D& canvas, Rect b) {
    const bool bar = style_ == SegmentedControlStyle::Bar;
    const Color base = bar ? tint_ : Color::white();
    const Color chosen = bar ? Color{tint_.red * 0.55, tint_.green * 0.55, tint_.blue * 0.55, 1}
                             : Color{0.2, 0.45, 0.85, 1};
    const Rect r = CGRectInset(b, 0.5, 0.5);
    canvas.setFillColor(base);
    canvas.beginPath();
    canvas.addRoundedRect(r, bar ? 4 : 8);
    canvas.fillPath();
    const Font font = Font::boldSystemFontOfSize(bar ? 12 : 13);
    for (int i = 0; i < numberOfSegments(); ++i) {
        const Rect seg = segmentFrame(i);
        if (i == selected_) {
            canvas.saveGState();
            canvas.beginPath();
            canvas.addRoundedRect(r, bar ? 4 : 8);
            canvas.clip();
            canvas.setFillColor(chosen);
            canvas.fillRect(seg);
            canvas.restoreGState();
        }
        if (i > 0) {
            canvas.setStrokeColor(colors::gray());
            canvas.setLineWidth(1);
            canvas.strokeLine(seg.origin.x + 0.5, 0, seg.origin.x + 0.5, b.size.height);
        }
        if (Image img = imageForSegmentAtIndex(i)) {
            const double w = std::min<double>(img->width, seg.size.width), h = std::min<double>(img->height, seg.size.height);
            canvas.drawImage({{std::round(seg.midX() - w / 2), std::round(seg.midY() - h / 2)}, {w, h}}, *img);
            continue;
        }
        const Color text = bar || i == selected_ ? Color::white() : colors::darkGray();
        drawTextInRect(canvas, truncateTail(items_[i], font, seg.size.width - 6), font, text, seg, TextAlignment::Center);
    }
    canvas.setStrokeColor(colors::gray());
    canvas.setLineWidth(1);
    canvas.beginPath();
    canvas.addRoundedRect(r, bar ? 4 : 8);
    canvas.strokePath();
}

// ---- Toolbar ------------------------------------------------------------------------------

Toolbar::Toolbar(Rect frame) : View(frame) {}

namespace {
const Font kToolbarItemFont = Font::boldSystemFontOfSize(12);
constexpr double kItemMargin = 6, kItemGap = 10, kItemHeight = 30;

// The width an item asks for in a bar (flexible spaces: none, they share the rest).
double itemWidth(const BarButtonItem& item) {
    if (item.customView()) return item.customView()->frame().size.width;
    if (item.systemItem() == BarButtonSystemItem::FlexibleSpace) return 0;
    if (item.systemItem() == BarButtonSystemItem::FixedSpace) return item.width();
    if (item.width() > 0) return item.width();
    if (item.image()) return item.image()->width + 14.0;
    const double pad = item.style() == BarButtonItemStyle::Plain ? 10 : 20;
    return std::max(30.0, textSize(item.title(), kToolbarItemFont).width + pad);
}
}  // namespace

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
    for (auto& old : items_)
        if (old && old->customView()) old->customView()->removeFromSuperview();
    items_ = std::move(items);
    for (auto& item : items_)
        if (item && item->customView()) addSubview(item->customViewShared());
    placedWidth_ = -1;
    placeItems();
}

void Toolbar::placeItems() {
    const double w = bounds().size.width;
    if (placedWidth_ == w && itemFrames_.size() == items_.size()) return;
    placedWidth_ = w;
    itemFrames_.assign(items_.size(), Rect{});
    double used = 2 * kItemMargin;
    int flexible = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i]) continue;
        used += itemWidth(*items_[i]) + (i ? kItemGap : 0);
        if (items_[i]->systemItem() == BarButtonSystemItem::FlexibleSpace) ++flexible;
    }
    const double share = flexible ? std::max(0.0, w - used) / flexible : 0;
    double x = kItemMargin;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i]) continue;
        const BarButtonItem& item = *items_[i];
        double iw = itemWidth(item);
        if (item.systemItem() == BarButtonSystemItem::FlexibleSpace) iw = share;
        const double h = item.customView() ? item.customView()->frame().size.height : kItemHeight;
        itemFrames_[i] = {{std::round(x), std::round((bounds().size.height - h) / 2)}, {iw, h}};
        if (item.customView()) item.customView()->setFrame(itemFrames_[i]);
        x += iw + kItemGap;
    }
}

Rect Toolbar::itemFrame(size_t index) {
    placeItems();
    return index < itemFrames_.size() ? itemFrames_[index] : Rect{};
}

Size Toolbar::sizeThatFits(Size size) const { return {size.width > 0 ? size.width : frame().size.width, kHeight}; }

void Toolbar::layoutSubviews() {
    placedWidth_ = -1;
    placeItems();
}

void Toolbar::touchesEnded(const Touch& t) {
    const Point p = t.locationInView(this);
    placeItems();
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i] || items_[i]->isSpace() || items_[i]->customView()) continue;
        if (itemFrames_[i].contains(p)) {
            std::shared_ptr<BarButtonItem> item = items_[i];  // the action may replace the items
            item->tap();
            return;
        }
    }
}

void Toolbar::drawRect(Canvas2D& canvas, Rect b) {
    const bool black = style_ != ToolbarStyle::Default;
    canvas.setFillColor(black ? Color{0.08, 0.08, 0.08, style_ == ToolbarStyle::BlackTranslucent ? 0.6 : 1.0}
                              : Color{0.43, 0.52, 0.64, 1});
    canvas.fillRect(b);
    canvas.setStrokeColor(black ? Color{0.3, 0.3, 0.3, 1} : Color{0.3, 0.36, 0.45, 1});
    canvas.setLineWidth(1);
    canvas.strokeLine(0, 0.5, b.size.width, 0.5);
    placeItems();
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i] || items_[i]->isSpace() || items_[i]->customView()) continue;
        const BarButtonItem& item = *items_[i];
        const Rect r = itemFrames_[i];
        if (item.style() != BarButtonItemStyle::Plain) {
            canvas.setFillColor(item.style() == BarButtonItemStyle::Done ? Color{0.16, 0.36, 0.75, 1}
                                                                          : colors::withAlpha(Color::black(), 0.15));
            canvas.beginPath();
            canvas.addRoundedRect(CGRectInset(r, 0.5, 0.5), 5);
            canvas.fillPath();
            canvas.setStrokeColor(black ? Color{0.45, 0.45, 0.45, 1} : Color{0.25, 0.3, 0.4, 1});
            canvas.beginPath();
            canvas.addRoundedRect(CGRectInset(r, 0.5, 0.5), 5);
            canvas.strokePath();
        }
        const Color ink = item.isEnabled() ? Color::white() : colors::withAlpha(Color::white(), 0.4);
        if (Image img = item.image()) {
            const double w = std::min<double>(img->width, r.size.width), h = std::min<double>(img->height, r.size.height);
            canvas.drawImage({{r.midX() - w / 2, r.midY() - h / 2}, {w, h}}, *img);
        } else {
            drawTextInRect(canvas, truncateTail(item.title(), kToolbarItemFont, r.size.width - 4), kToolbarItemFont,
                           ink, r, TextAlignment::Center);
        }
    }
}

}  // namespace phone
