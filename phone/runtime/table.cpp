#include "phone/runtime/table.h"

#include <algorithm>
#include <cmath>

namespace phone {

namespace {
constexpr double kGroupedInset = 10;
constexpr double kAccessoryWidth = 30;
constexpr double kDragSlop = 6;
}  // namespace

// ---- TableViewCell --------------------------------------------------------------------------

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View({{0, 0}, {320, 44}}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setUp();
}

TableViewCell::TableViewCell(Rect frame, std::string reuseIdentifier)
    : View(frame), style_(TableViewCellStyle::Default), reuseIdentifier_(std::move(reuseIdentifier)) {
    setUp();
}

void TableViewCell::setUp() {
    setBackgroundColor(Color::white());
    content_ = make<View>(bounds());
    addSubview(content_);
}

Label* TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = make<Label>();
        textLabel_->setFont(Font::boldSystemFontOfSize(20));
        textLabel_->setBackgroundColor(Color::clear());
        textLabel_->setHighlightedTextColor(Color::white());
        content_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_.get();
}

Label* TableViewCell::detailTextLabel() {
    if (!detailTextLabel_) {
        detailTextLabel_ = make<Label>();
        detailTextLabel_->setFont(Font::systemFontOfSize(14));
        detailTextLabel_->setTextColor(colors::gray());
        detailTextLabel_->setBackgroundColor(Color::clear());
        content_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_.get();
}

ImageView* TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = make<ImageView>();
        content_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_.get();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_ == view) return;
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    if (textLabel_) textLabel_->setHighlighted(selected && selectionStyle_ != TableViewCellSelectionStyle::None);
}

void TableViewCell::setHighlighted(bool highlighted, bool) { highlighted_ = highlighted; }

void TableViewCell::layoutSubviews() {
    const Rect b = bounds();
    const bool accessory = accessoryView_ || accessoryType_ != TableViewCellAccessoryType::None;
    const double accessoryWidth = accessoryView_ ? accessoryView_->frame().size.width + 20 : kAccessoryWidth;
    content_->setFrame({{0, 0}, {accessory ? b.size.width - accessoryWidth : b.size.width, b.size.height}});
    if (accessoryView_) {
        const Size s = accessoryView_->frame().size;
        accessoryView_->setFrame({{b.size.width - s.width - 10, std::round((b.size.height - s.height) / 2)}, s});
    }
    double x = 10;
    if (imageView_ && imageView_->image()) {
        const Size s = imageView_->sizeThatFits({});
        imageView_->setFrame({{x, (b.size.height - s.height) / 2}, s});
        x += s.width + 10;
    }
    const double w = content_->frame().size.width - x - 10;
    if (textLabel_ && detailTextLabel_ && style_ == TableViewCellStyle::Subtitle) {
        textLabel_->setFrame({{x, 2}, {w, b.size.height * 0.55}});
        detailTextLabel_->setFrame({{x, b.size.height * 0.55}, {w, b.size.height * 0.4}});
    } else if (textLabel_ && detailTextLabel_) {
        textLabel_->setFrame({{x, 0}, {w * 0.6, b.size.height}});
        detailTextLabel_->setFrame({{x + w * 0.6, 0}, {w * 0.4, b.size.height}});
        detailTextLabel_->setTextAlignment(TextAlignment::Right);
    } else if (textLabel_) {
        textLabel_->setFrame({{x, 0}, {w, b.size.height}});
    }
}

void TableViewCell::drawRect(Canvas2D& canvas, Rect b) {
    if (selected_ || highlighted_) {
        if (selectionStyle_ == TableViewCellSelectionStyle::Blue) {
            canvas.setFillColor(colors::selectionBlue());
            canvas.fillRect(b);
        } else if (selectionStyle_ == TableViewCellSelectionStyle::Gray) {
            canvas.setFillColor(colors::lightGray());
            canvas.fillRect(b);
        }
    }
    if (accessoryView_) return;
    const double x = b.size.width - 18, y = b.midY();
    switch (accessoryType_) {
        case TableViewCellAccessoryType::DisclosureIndicator:
            canvas.setStrokeColor(colors::gray());
            canvas.setLineWidth(3);
            canvas.beginPath();
            canvas.moveTo(x - 4, y - 6);
            canvas.lineTo(x + 2, y);
            canvas.lineTo(x - 4, y + 6);
            canvas.strokePath();
            break;
        case TableViewCellAccessoryType::DetailDisclosureButton:
            canvas.setFillColor(colors::selectionBlue());
            canvas.fillEllipseInRect({{x - 10, y - 10}, {20, 20}});
            break;
        case TableViewCellAccessoryType::Checkmark:
            canvas.setStrokeColor(colors::selectionBlue());
            canvas.setLineWidth(3);
            canvas.beginPath();
            canvas.moveTo(x - 8, y);
            canvas.lineTo(x - 3, y + 6);
            canvas.lineTo(x + 5, y - 7);
            canvas.strokePath();
            break;
        case TableViewCellAccessoryType::None:
            break;
    }
}

// ---- TableView ------------------------------------------------------------------------------

TableView::TableView(Rect frame, TableViewStyle style) : View(frame), style_(style) {
    setBackgroundColor(style == TableViewStyle::Grouped ? colors::groupTableViewBackground() : Color::white());
    setClipsToBounds(true);
    contentView_ = make<View>(bounds());
    addSubview(contentView_);
    if (style == TableViewStyle::Grouped) headerHeight_ = 10;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(std::string_view identifier) {
    auto it = reusable_.find(identifier);
    if (it == reusable_.end() || it->second.empty()) return nullptr;
    std::shared_ptr<TableViewCell> cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void TableView::reloadData() {
    // The cells shown so far become reusable.
    for (auto& s : sections_)
        for (auto& r : s.rows) {
            if (!r.cell) continue;
            r.cell->removeFromSuperview();
            r.cell->setSelected(false, false);
            r.cell->setHighlighted(false, false);
            if (!r.cell->reuseIdentifier().empty()) reusable_[r.cell->reuseIdentifier()].push_back(r.cell);
        }
    sections_.clear();
    if (!dataSource_) {
        placeCells();
        return;
    }
    const int sectionCount = std::max(0, dataSource_->numberOfSectionsInTableView(*this));
    for (int s = 0; s < sectionCount; ++s) {
        Section section;
        section.header = dataSource_->tableView_titleForHeaderInSection(*this, s);
        section.footer = dataSource_->tableView_titleForFooterInSection(*this, s);
        const int rows = std::max(0, dataSource_->tableView_numberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r) {
            Row row;
            row.cell = dataSource_->tableView_cellForRowAtIndexPath(*this, {s, r});
            section.rows.push_back(std::move(row));
        }
        sections_.push_back(std::move(section));
    }
    if (selected_ && (selected_->section >= numberOfSections() ||
                      selected_->row >= numberOfRowsInSection(selected_->section)))
        selected_.reset();
    placeCells();
    if (selected_)
        if (TableViewCell* c = cellForRowAtIndexPath(*selected_)) c->setSelected(true, false);
}

void TableView::placeCells() {
    const double width = frame().size.width;
    const bool grouped = style_ == TableViewStyle::Grouped;
    const double rowX = grouped ? kGroupedInset : 0;
    const double rowWidth = grouped ? width - 2 * kGroupedInset : width;
    double y = 0;
    for (size_t s = 0; s < sections_.size(); ++s) {
        Section& section = sections_[s];
        section.headerTop = y;
        if (grouped)
            section.headerHeight = section.header.empty() ? headerHeight_ : 36;
        else
            section.headerHeight = section.header.empty() ? 0 : headerHeight_;
        y += section.headerHeight;
        for (size_t r = 0; r < section.rows.size(); ++r) {
            Row& row = section.rows[r];
            double h = rowHeight_;
            if (delegate_) {
                const double asked =
                    delegate_->tableView_heightForRowAtIndexPath(*this, {static_cast<int>(s), static_cast<int>(r)});
                if (asked >= 0) h = asked;
            }
            row.frame = {{rowX, y}, {rowWidth, h}};
            if (row.cell) {
                row.cell->setFrame(row.frame);
                if (row.cell->superview() != contentView_.get()) contentView_->addSubview(row.cell);
            }
            y += h;
        }
        if (grouped) y += section.footer.empty() ? 0 : 30;
    }
    if (grouped) y += 10;
    contentHeight_ = y;
    contentView_->setFrame({{0, -offset_}, {width, std::max(y, frame().size.height)}});
    setContentOffset(offset_);
}

void TableView::layoutSubviews() { placeCells(); }

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(sections_[static_cast<size_t>(section)].rows.size());
}

TableViewCell* TableView::cellForRowAtIndexPath(IndexPath p) const {
    if (p.row < 0 || p.row >= numberOfRowsInSection(p.section)) return nullptr;
    return sections_[static_cast<size_t>(p.section)].rows[static_cast<size_t>(p.row)].cell.get();
}

Rect TableView::rectForRowAtIndexPath(IndexPath p) const {
    if (p.row < 0 || p.row >= numberOfRowsInSection(p.section)) return {};
    return sections_[static_cast<size_t>(p.section)].rows[static_cast<size_t>(p.row)].frame;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
    const Point content{p.x, p.y + offset_};
    for (size_t s = 0; s < sections_.size(); ++s)
        for (size_t r = 0; r < sections_[s].rows.size(); ++r) {
            const Rect f = sections_[s].rows[r].frame;
            if (content.y >= f.minY() && content.y < f.maxY() && content.x >= f.minX() && content.x < f.maxX())
                return IndexPath{static_cast<int>(s), static_cast<int>(r)};
        }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (size_t s = 0; s < sections_.size(); ++s)
        for (size_t r = 0; r < sections_[s].rows.size(); ++r)
            if (sections_[s].rows[r].cell.get() == cell) return IndexPath{static_cast<int>(s), static_cast<int>(r)};
    return std::nullopt;
}

void TableView::selectRowAtIndexPath(std::optional<IndexPath> path, bool animated) {
    if (selected_)
        if (TableViewCell* c = cellForRowAtIndexPath(*selected_)) c->setSelected(false, animated);
    selected_ = path;
    if (selected_)
        if (TableViewCell* c = cellForRowAtIndexPath(*selected_)) c->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath path, bool animated) {
    if (selected_ && *selected_ == path) {
        if (TableViewCell* c = cellForRowAtIndexPath(path)) c->setSelected(false, animated);
        selected_.reset();
    }
}

void TableView::tapRow(IndexPath path) {
    if (!allowsSelection_ || !cellForRowAtIndexPath(path)) return;
    std::optional<IndexPath> chosen = path;
    if (delegate_) chosen = delegate_->tableView_willSelectRowAtIndexPath(*this, path);
    if (!chosen) return;
    selectRowAtIndexPath(*chosen);
    if (delegate_) delegate_->tableView_didSelectRowAtIndexPath(*this, *chosen);
}

void TableView::setContentOffset(double y) {
    const double most = std::max(0.0, contentHeight_ - frame().size.height);
    offset_ = std::clamp(y, 0.0, most);
    Rect f = contentView_->frame();
    f.origin.y = -offset_;
    contentView_->setFrame(f);
}

void TableView::scrollToRowAtIndexPath(IndexPath path) {
    const Rect r = rectForRowAtIndexPath(path);
    if (r.minY() < offset_) setContentOffset(r.minY());
    else if (r.maxY() > offset_ + frame().size.height) setContentOffset(r.maxY() - frame().size.height);
}

void TableView::drawRect(Canvas2D& canvas, Rect) {
    // Headers, group outlines and separators are drawn here; the cells paint over them.
    const bool grouped = style_ == TableViewStyle::Grouped;
    canvas.saveGState();
    canvas.translate(0, -offset_);
    for (const Section& s : sections_) {
        if (!s.header.empty()) {
            if (grouped) {
                drawTextInRect(canvas, s.header, Font::boldSystemFontOfSize(17), {0.3, 0.34, 0.42, 1},
                               {{20, s.headerTop + 8}, {frame().size.width - 40, 24}}, TextAlignment::Left);
            } else {
                canvas.setFillColor({0.57, 0.62, 0.67, 0.9});
                canvas.fillRect({{0, s.headerTop}, {frame().size.width, s.headerHeight}});
                drawTextInRect(canvas, s.header, Font::boldSystemFontOfSize(16), Color::white(),
                               {{12, s.headerTop}, {frame().size.width - 24, s.headerHeight}}, TextAlignment::Left);
            }
        }
        if (grouped && !s.rows.empty()) {
            const Rect group{s.rows.front().frame.origin,
                             {s.rows.front().frame.size.width, s.rows.back().frame.maxY() - s.rows.front().frame.minY()}};
            canvas.setFillColor(Color::white());
            canvas.beginPath();
            canvas.addRoundedRect(group, 8);
            canvas.fillPath();
            canvas.setStrokeColor({0.67, 0.67, 0.67, 1});
            canvas.setLineWidth(1);
            canvas.beginPath();
            canvas.addRoundedRect(CGRectInset(group, -0.5, -0.5), 8.5);
            canvas.strokePath();
        }
        if (!s.footer.empty() && !s.rows.empty())
            drawTextInRect(canvas, s.footer, Font::systemFontOfSize(15), {0.3, 0.34, 0.42, 1},
                           {{20, s.rows.back().frame.maxY() + 4}, {frame().size.width - 40, 22}}, TextAlignment::Center);
    }
    canvas.restoreGState();
}

void TableView::touchesBegan(const Touch& t) {
    touchStart_ = t.location;
    offsetAtTouch_ = offset_;
    dragging_ = false;
    touchRow_ = indexPathForRowAtPoint(t.locationInView(this));
    if (touchRow_ && allowsSelection_)
        if (TableViewCell* c = cellForRowAtIndexPath(*touchRow_))
            if (c->selectionStyle() != TableViewCellSelectionStyle::None) c->setHighlighted(true, false);
}

void TableView::touchesMoved(const Touch& t) {
    const double dy = t.location.y - touchStart_.y;
    if (!dragging_ && std::abs(dy) > kDragSlop) {
        dragging_ = true;
        if (touchRow_)
            if (TableViewCell* c = cellForRowAtIndexPath(*touchRow_)) c->setHighlighted(false, false);
    }
    if (dragging_ && scrollEnabled_) setContentOffset(offsetAtTouch_ - dy);
}

void TableView::touchesEnded(const Touch& t) {
    std::optional<IndexPath> row = touchRow_;
    touchRow_.reset();
    if (row)
        if (TableViewCell* c = cellForRowAtIndexPath(*row)) c->setHighlighted(false, false);
    if (dragging_ || !row) return;
    if (indexPathForRowAtPoint(t.locationInView(this)) == row) tapRow(*row);
}

void TableView::touchesCancelled(const Touch&) {
    if (touchRow_)
        if (TableViewCell* c = cellForRowAtIndexPath(*touchRow_)) c->setHighlighted(false, false);
    touchRow_.reset();
    dragging_ = false;
}

}  // namespace phone
