#include "phone/core/Picker.h"

#include <cmath>

namespace pulvane {

using phone::Color;
using phone::Font;

namespace {
void styleLine(phone::Label& label, double fontSize) {
    label.setTextAlignment(phone::TextAlignment::Center);
    label.setFont(Font::boldSystemFontOfSize(fontSize));
    label.setTextColor(Color::white());
    label.setShadowColor({0, 0, 0, 0.75});
    label.setShadowOffset({1, 1});
    label.setBackgroundColor(Color::clear());
}
}  // namespace

Picker::Picker(phone::Rect frame, const std::string& type) : View(frame) {
    // 1. The list of peers, searching at once.
    bvc_ = std::make_shared<BrowserViewController>("", false, false);
    bvc_->searchForServicesOfType(type, "local");
    // 2. Opaque, black, the background image at the origin.
    setOpaque(true);
    setBackgroundColor(Color::black());
    auto bg = phone::make<phone::ImageView>(phone::imageNamed("bg.png"));
    bg->setFrame({{0, 0}, bg->frame().size});
    addSubview(bg);
    const double width = frame.size.width;
    // 3. The own name, sized for "Default Name", empty until the publication succeeds.
    gameNameLabel_ = phone::make<phone::Label>();
    styleLine(*gameNameLabel_, 18);
    gameNameLabel_->setLineBreakMode(phone::LineBreakMode::TailTruncation);
    gameNameLabel_->setText("Default Name");
    gameNameLabel_->sizeToFit();
    const double nameHeight = gameNameLabel_->frame().size.height;
    gameNameLabel_->setFrame({{5, 0}, {width - 10, nameHeight}});
    gameNameLabel_->setText("");
    addSubview(gameNameLabel_);
    // 4. The waiting line.
    waiting_ = phone::make<phone::Label>();
    styleLine(*waiting_, 15);
    waiting_->setText("Waiting for Mac Pulvane Connection:");
    waiting_->setNumberOfLines(1);
    waiting_->sizeToFit();
    const double waitingHeight = waiting_->frame().size.height;
    waiting_->setFrame({{5, nameHeight + 10}, {width - 10, waitingHeight}});
    addSubview(waiting_);
    // 5. The list below, over the rest of the panel.
    const double listTop = nameHeight + 10 + 2 + waitingHeight;
    bvc_->view()->setFrame({{0, listTop}, {width, frame.size.height - listTop}});
    addSubview(bvc_->viewShared());
    bvc_->tableView()->reloadData();
}

void Picker::setGameName(const std::string& name) {
    gameNameLabel_->setText(name);
    bvc_->setOwnName(name);
}

}  // namespace pulvane
