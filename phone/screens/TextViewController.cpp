#include "phone/screens/TextViewController.h"

#include "phone/screens/cells.h"
#include "phone/runtime/window.h"

namespace pulvane {

const char* const kPulvaneHelpText =
    "Tap an image three times to switch to the next images. "
    "Move an image up to raise the volume, and left or right to pan. "
    "Xelo's phone link must be running on the computer, and the audio-effect plug-in must be installed there. "
    "The phone link passes the phone's control values on to the plug-in.";

TextViewController::TextViewController() : TableViewController(phone::TableViewStyle::Grouped) {
    setTitle(phone::NSLocalizedString("Operetion Help"));
}

TextViewController::~TextViewController() {
    if (textView_ && textView_->delegate() == this) textView_->setDelegate(nullptr);
}

void TextViewController::loadView() {
    auto table = phone::make<phone::TableView>(phone::Screen::main().applicationFrame(), phone::TableViewStyle::Grouped);
    table->setScrollEnabled(false);
    table->setDelegate(this);
    table->setDataSource(this);
    setView(table);
}

double TextViewController::tableView_heightForRowAtIndexPath(phone::TableView&, phone::IndexPath path) {
    return path.row == 0 ? 300 : 22;
}

std::shared_ptr<phone::TableViewCell> TextViewController::tableView_cellForRowAtIndexPath(phone::TableView& table,
                                                                                          phone::IndexPath path) {
    if (path.row == 0) {
        auto cell = std::dynamic_pointer_cast<CellTextView>(table.dequeueReusableCellWithIdentifier(kCellTextView_ID));
        if (!cell) cell = phone::make<CellTextView>(phone::Rect{}, kCellTextView_ID);
        textView_ = phone::make<phone::TextView>();
        textView_->setTextColor(phone::Color::black());
        // The help's own face is Arial 18; the phone's system face stands in for it.
        textView_->setFont(phone::Font::systemFontOfSize(18));
        textView_->setBackgroundColor(phone::Color::white());
        textView_->setDelegate(this);
        textView_->setText(kPulvaneHelpText);
        cell->setView(textView_);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<SourceCell>(table.dequeueReusableCellWithIdentifier(kSourceCell_ID));
    if (!cell) cell = phone::make<SourceCell>(phone::Rect{}, kSourceCell_ID);
    cell->sourceLabel()->setText("Help for PulvaneTouch");
    return cell;
}

void TextViewController::textViewDidBeginEditing(phone::TextView&) {
    navigationItem().rightBarButtonItem = std::make_shared<phone::BarButtonItem>(
        phone::BarButtonSystemItem::Done, [this](phone::BarButtonItem&) { saveAction(); });
}

void TextViewController::saveAction() {
    if (textView_) textView_->resignFirstResponder();
    navigationItem().rightBarButtonItem = nullptr;
}

}  // namespace pulvane
