#include "desktop/network/phone_pairing_window.h"

#include <algorithm>

#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"

using platform::NSMakeRect;

PhonePairingWindow::PhonePairingWindow(Answer answer, Dismiss dismiss)
    : answer_(std::move(answer)), dismiss_(std::move(dismiss)) {}

PhonePairingWindow::~PhonePairingWindow() {
    // Going with its owner: nobody is left to tell.
    dismiss_ = nullptr;
    answer_ = nullptr;
    hide();
}

void PhonePairingWindow::build() {
    window_ = std::make_unique<platform::Window>(NSMakeRect(420, 360, 440, 260),
                                                 platform::NSTitledWindowMask | platform::NSClosableWindowMask,
                                                 kTitle);
    auto& content = window_->contentView();
    // A label keeps to one line unless told where to break.
    auto* text = content.addSubview(platform::TextField::label(NSMakeRect(20, 172, 400, 76),
                                                               "Devices on the network ask to join the phone link.\n"
                                                               "Allow one only if it is your phone: it is then\n"
                                                               "remembered as paired. Nothing it sends is acted on\n"
                                                               "before you allow it."));
    text->setIdentifier("pairingText");
    table_ = content.add<platform::TableView>(NSMakeRect(20, 56, 400, 108));
    table_->addTableColumn("address", "Address asking", 380);
    table_->setIdentifier("askingPhones");
    table_->setAllowsEmptySelection(false);
    table_->numberOfRowsInTableView = [this] { return static_cast<int>(addresses_.size()); };
    table_->objectValueForTableColumn = [this](const platform::TableColumn&, int row) {
        return row >= 0 && row < static_cast<int>(addresses_.size()) ? addresses_[static_cast<size_t>(row)]
                                                                     : std::string();
    };
    auto* refuse = content.add<platform::Button>(NSMakeRect(200, 14, 110, 28), "Don't Allow");
    refuse->setIdentifier("refusePhone");
    refuse->setAction([this](platform::Control*) { refuseChosen(); });
    auto* allow = content.add<platform::Button>(NSMakeRect(320, 14, 100, 28), "Allow");
    allow->setIdentifier("allowPhone");
    allow->setAction([this](platform::Control*) { allowChosen(); });
    window_->willClose = [this](platform::Window&) {
        if (hiding_) return;
        // The user closed it: the questions still open are answered no.
        hiding_ = true;
        if (dismiss_) dismiss_();
        hiding_ = false;
    };
}

void PhonePairingWindow::show(const std::vector<std::string>& addresses) {
    const int row = table_ ? table_->selectedRow() : -1;
    const std::string chosen =
        row >= 0 && row < static_cast<int>(addresses_.size()) ? addresses_[static_cast<size_t>(row)] : std::string();
    addresses_ = addresses;
    if (addresses_.empty()) {
        hide();
        return;
    }
    // A fresh window each time the first question comes, placed as new windows are.
    if (!isShown()) build();
    table_->reloadData();
    const auto kept = std::find(addresses_.begin(), addresses_.end(), chosen);
    table_->selectRow(kept == addresses_.end() ? 0 : static_cast<int>(kept - addresses_.begin()));
    // In front, but the key window stays where the user is typing.
    if (!isShown()) window_->orderFront();
}

bool PhonePairingWindow::isShown() const { return window_ && window_->isOpen(); }

void PhonePairingWindow::hide() {
    if (hiding_ || !isShown()) return;
    hiding_ = true;
    window_->close();
    hiding_ = false;
}

void PhonePairingWindow::allowChosen() { answerChosen(true); }
void PhonePairingWindow::refuseChosen() { answerChosen(false); }

void PhonePairingWindow::answerChosen(bool allow) {
    if (addresses_.empty()) return;
    const int row = table_ ? table_->selectedRow() : -1;
    const std::string address =
        addresses_[row >= 0 && row < static_cast<int>(addresses_.size()) ? static_cast<size_t>(row) : 0];
    if (answer_) answer_(address, allow);
}
