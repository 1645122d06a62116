#include "phone/screens/cells.h"

#include <cmath>

namespace pulvane {

using phone::Color;
using phone::Font;
using phone::Rect;

// ---- SourceCell -----------------------------------------------------------------------------

SourceCell::SourceCell(Rect frame, std::string reuseIdentifier) : TableViewCell(frame, std::move(reuseIdentifier)) {
    setSelectionStyle(phone::TableViewCellSelectionStyle::None);
    sourceLabel_ = phone::make<phone::Label>(frame);
    contentView()->addSubview(sourceLabel_);
}

void SourceCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const Rect r = contentView()->bounds();
    sourceLabel_->setFrame(r);
    sourceLabel_->setBackgroundColor(Color::clear());
    sourceLabel_->setOpaque(false);
    sourceLabel_->setTextAlignment(phone::TextAlignment::Center);
    sourceLabel_->setTextColor(phone::colors::gray());
    sourceLabel_->setHighlightedTextColor(Color::black());
    sourceLabel_->setFont(Font::systemFontOfSize(12));
}

// ---- DisplayCell ----------------------------------------------------------------------------

DisplayCell::DisplayCell(Rect frame, std::string reuseIdentifier)
    : TableViewCell(frame, std::move(reuseIdentifier)) {
    setSelectionStyle(phone::TableViewCellSelectionStyle::None);
    nameLabel_ = phone::make<phone::Label>(frame);
    contentView()->addSubview(nameLabel_);
}

void DisplayCell::setView(std::shared_ptr<phone::View> view) {
    if (view_ == view) return;
    if (view_) view_->removeFromSuperview();
    view_ = std::move(view);
    if (view_) contentView()->addSubview(view_);
    setNeedsLayout();
}

void DisplayCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    nameLabel_->setHighlighted(selected);
}

void DisplayCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const Rect r = contentView()->bounds();
    nameLabel_->setFrame({{r.origin.x + 8, 12}, {r.size.width, 25}});
    nameLabel_->setBackgroundColor(Color::clear());
    nameLabel_->setOpaque(false);
    nameLabel_->setTextColor(Color::black());
    nameLabel_->setHighlightedTextColor(Color::black());
    nameLabel_->setFont(Font::boldSystemFontOfSize(18));
    if (!view_) return;
    phone::Rect f = view_->frame();
    if (dynamic_cast<phone::PageControl*>(view_.get())) f.size.width = 160;
    f.origin.x = r.size.width - f.size.width - 8;
    f.origin.y = std::round((r.size.height - f.size.height) * 0.5);
    view_->setFrame(f);
}

// ---- CellTextView ---------------------------------------------------------------------------

CellTextView::CellTextView(Rect frame, std::string reuseIdentifier)
    : TableViewCell(frame, std::move(reuseIdentifier)) {
    setSelectionStyle(phone::TableViewCellSelectionStyle::None);
}

void CellTextView::setView(std::shared_ptr<phone::TextView> view) {
    if (view_ == view) return;
    if (view_) view_->removeFromSuperview();
    view_ = std::move(view);
    if (view_) contentView()->addSubview(view_);
    setNeedsLayout();
}

void CellTextView::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const Rect r = contentView()->bounds();
    // Too narrow for the margins: the text view stays where it is.
    if (view_ && r.size.width > 16)
        view_->setFrame({{r.origin.x + 8, r.origin.y + 8}, {r.size.width - 16, r.size.height - 16}});
}

// ---- EditableTableViewCell and CellTextField ------------------------------------------------

EditableTableViewCell::EditableTableViewCell(Rect frame, std::string reuseIdentifier)
    : TableViewCell(frame, std::move(reuseIdentifier)) {
    setSelectionStyle(phone::TableViewCellSelectionStyle::None);
}

CellTextField::CellTextField(Rect frame, std::string reuseIdentifier)
    : EditableTableViewCell(frame, std::move(reuseIdentifier)) {}

CellTextField::~CellTextField() {
    if (view_ && view_->delegate() == this) view_->setDelegate(nullptr);
}

void CellTextField::setView(std::shared_ptr<phone::TextField> view) {
    if (view_ == view) return;
    if (view_) {
        if (view_->delegate() == this) view_->setDelegate(nullptr);
        view_->removeFromSuperview();
    }
    view_ = std::move(view);
    if (view_) {
        view_->setDelegate(this);
        contentView()->addSubview(view_);
    }
    setNeedsLayout();
}

void CellTextField::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const Rect r = contentView()->bounds();
    if (view_) view_->setFrame({{r.origin.x + 8, r.origin.y + 12}, {r.size.width - 16, 30}});
}

bool CellTextField::textFieldShouldBeginEditing(phone::TextField&) {
    if (delegate() && !delegate()->cellShouldBeginEditing(*this)) return false;
    setIsInlineEditing(true);
    return true;
}

void CellTextField::endedEditing() {
    if (delegate()) delegate()->cellDidEndEditing(*this);
    setIsInlineEditing(false);
}

void CellTextField::textFieldDidEndEditing(phone::TextField&) { endedEditing(); }

bool CellTextField::textFieldShouldReturn(phone::TextField&) {
    stopEditing();
    return true;
}

void CellTextField::stopEditing() {
    if (view_) view_->resignFirstResponder();
    endedEditing();
}

}  // namespace pulvane
