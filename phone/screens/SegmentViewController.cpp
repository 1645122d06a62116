#include "phone/screens/SegmentViewController.h"

#include <iterator>

#include "phone/runtime/window.h"
#include "platform/foundation/log.h"

namespace pulvane {

namespace {
struct SegmentRow {
    double captionY;
    const char* caption;
    double controlY;
    phone::SegmentedControlStyle style;
    bool pictures;
    bool tinted;
};
constexpr SegmentRow kSegmentRows[] = {
    {-20, "UISegmentedControl:", 10, phone::SegmentedControlStyle::Plain, true, false},
    {70, "UISegmentControlStyleBordered:", 100, phone::SegmentedControlStyle::Bordered, false, false},
    {160, "UISegmentControlStyleBar:", 190, phone::SegmentedControlStyle::Bar, false, false},
    {250, "UISegmentControlStyleBar: (tinted)", 280, phone::SegmentedControlStyle::Bar, false, true},
};
static_assert(std::size(kSegmentRows) == 4);
constexpr const char* kPictures[3] = {"segment_check.png", "segment_search.png", "segment_tools.png"};
}  // namespace

SegmentViewController::SegmentViewController() { setTitle(phone::NSLocalizedString("SegmentTitle")); }

void SegmentViewController::loadView() {
    auto view = phone::make<phone::View>(phone::Screen::main().applicationFrame());
    view->setBackgroundColor(phone::colors::groupTableViewBackground());
    setView(view);
    const double width = view->bounds().size.width - 40;
    for (size_t k = 0; k < std::size(kSegmentRows); ++k) {
        const SegmentRow& row = kSegmentRows[k];
        auto caption = phone::make<phone::Label>(phone::CGRectMake(20, row.captionY, width, 20));
        caption->setTextAlignment(phone::TextAlignment::Left);
        caption->setText(row.caption);
        caption->setFont(phone::Font::boldSystemFontOfSize(17));
        caption->setTextColor(kDemoCaptionColor);
        caption->setBackgroundColor(phone::Color::clear());
        view->addSubview(caption);
        captions_[k] = caption;

        auto control = row.pictures ? phone::make<phone::SegmentedControl>(std::vector<std::string>{"", "", ""})
                                    : phone::make<phone::SegmentedControl>(
                                          std::vector<std::string>{"Check", "Search", "Tools"});
        if (row.pictures)
            for (int i = 0; i < 3; ++i) control->setImageForSegmentAtIndex(phone::imageNamed(kPictures[i]), i);
        control->setFrame(phone::CGRectMake(20, row.controlY, width, 40));
        control->setSegmentedControlStyle(row.style);
        if (row.tinted) control->setTintColor({0.7, 0.171, 0.1, 1});
        control->setSelectedSegmentIndex(1);
        control->addTarget(phone::bind(this, &SegmentViewController::segmentAction), phone::ControlEventValueChanged);
        view->addSubview(control);
        controls_[k] = control;
    }
}

void SegmentViewController::segmentAction(phone::SegmentedControl* sender) {
    if (!sender) return;
    lastSelected_ = sender->selectedSegmentIndex();
    platform::NSLog("segmentAction: selected segment = %d", lastSelected_);
}

}  // namespace pulvane
