#include "phone/screens/CustomPicker.h"

#include <algorithm>
#include <cstdio>

#include "phone/core/AppDelegate.h"
#include "phone/core/globals.h"
#include "phone/runtime/text.h"
#include "platform/foundation/notification.h"

namespace pulvane {

namespace {

// The link's command channel.
constexpr int kCommandIndex = 13;

constexpr CustomPickerSpec kSpecs[] = {
    {8,
     {{{"A1.png", "One Touch"},
       {"A2.png", "Two Touch"},
       {"A3.png", "Three Touch"},
       {"A4.png", "Four Touch"},
       {"A8.png", "Eight Touch"},
       {"A9.png", "Type"},
       {"A10.png", "Control"},
       {"A11.png", "Brain Rhythm"}}},
     200, "Touch", &customPickerViewSelect, -1, nullptr},
    {6,
     {{{"A1.png", "Non"},
       {"A2.png", "Waterfall X,Y,Z : BS1,2,3"},
       {"A3.png", "WaterfallBS X,Y,Z : BS1,2,3"},
       {"A4.png", "Waterfall, ROzIvedi: BS1..8"},
       {"A8.png", "WaterfallBS, ROzIvedi:BS1..8"},
       {"A9.png", "RO zIvedi BS1..8"},
       {},
       {}}},
     300, "color", &customPickerViewSelect2, 32, "didSelectRow 2 ="},
    {6,
     {{{"A1.png", "Non"},
       {"A2.png", "Waterfall X,Y Rotation"},
       {"A3.png", "WaterfallBS X,Y Rotation"},
       {"A4.png", "Waterfall, ROzIvedi:Rotation"},
       {"A8.png", "WaterfallBS, ROzIvedi:Rotation"},
       {"A9.png", "RO zIvedi : X,Y,Z Rotation"},
       {},
       {}}},
     300, "color", &customPickerViewSelect3, 48, "didSelectRow 3 ="},
};

constexpr double kImageX = 10;
constexpr double kCaptionGap = 10;
constexpr double kCaptionSize = 18;
constexpr double kMinimumCaptionSize = 16;

}  // namespace

const CustomPickerSpec& customPickerSpec(CustomPickerKind kind) { return kSpecs[static_cast<int>(kind)]; }

// ---- CustomView ---------------------------------------------------------------------------

CustomView::CustomView(double width) : View(phone::CGRectMake(0, 0, width, kHeight)) {
    setBackgroundColor(phone::Color::clear());
}

CustomView::CaptionLayout CustomView::captionLayout(double width) const {
    const double imageWidth = image_ ? image_->width : 0;
    CaptionLayout layout{kCaptionSize, title_, imageWidth + kImageX + kCaptionGap};
    // The largest size down to the minimum that fits; at the minimum the tail is cut.
    for (double size = kCaptionSize; size >= kMinimumCaptionSize; size -= 1) {
        layout.fontSize = size;
        if (phone::textSize(title_, phone::Font::systemFontOfSize(size)).width <= width) return layout;
    }
    layout.text = phone::truncateTail(title_, phone::Font::systemFontOfSize(kMinimumCaptionSize), width);
    return layout;
}

void CustomView::drawRect(phone::Canvas2D& canvas, phone::Rect b) {
    if (image_ && !image_->empty()) {
        const double w = image_->width, h = image_->height;
        canvas.drawImage(phone::CGRectMake(kImageX, (b.size.height - h) * 0.5, w, h), *image_);
    }
    const CaptionLayout layout = captionLayout(b.size.width);
    phone::drawText(canvas, layout.text, phone::Font::systemFontOfSize(layout.fontSize), phone::Color::black(), layout.x,
                    (b.size.height - kCaptionSize) * 0.5);
}

// ---- CustomPicker -------------------------------------------------------------------------

CustomPicker::CustomPicker(CustomPickerKind kind, phone::Rect frame) : PickerView(frame), kind_(kind) {
    setDataSource(this);
    setDelegate(this);
    const CustomPickerSpec& spec = customPickerSpec(kind);
    for (int r = 0; r < spec.rowCount; ++r) {
        auto view = phone::make<CustomView>(spec.rowWidth);
        view->setTitle(spec.rows[r].caption);
        view->setImage(phone::imageNamed(spec.rows[r].image));
        pickerViews_.push_back(std::move(view));
    }
    if (kind == CustomPickerKind::Touch) {
        // A new "Touch" picker shows row 0, and the main screen follows it.
        customPickerViewSelect = 0;
        // Nothing posts this; the picker listens as the screen always has.
        platform::NotificationCenter::defaultCenter().addObserver(this, "needUpdateCustomPickerNotification",
                                                                  [](const platform::Notification&) {});
    }
}

CustomPicker::~CustomPicker() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

int CustomPicker::pickerView_numberOfRowsInComponent(phone::PickerView&, int component) {
    return component == 0 ? static_cast<int>(pickerViews_.size()) : 0;
}

std::shared_ptr<phone::View> CustomPicker::pickerView_viewForRow(phone::PickerView&, int row, int component) {
    if (component != 0 || row < 0 || row >= static_cast<int>(pickerViews_.size())) return nullptr;
    return pickerViews_[row];
}

std::string CustomPicker::pickerView_titleForRow(phone::PickerView&, int, int) {
    return customPickerSpec(kind_).fallbackTitle;
}

double CustomPicker::pickerView_widthForComponent(phone::PickerView&, int) {
    return pickerViews_.empty() ? -1 : pickerViews_[0]->bounds().size.width;
}

double CustomPicker::pickerView_rowHeightForComponent(phone::PickerView&, int) {
    return pickerViews_.empty() ? -1 : pickerViews_[0]->bounds().size.height;
}

void CustomPicker::pickerView_didSelectRow(phone::PickerView&, int row, int) {
    const CustomPickerSpec& spec = customPickerSpec(kind_);
    *spec.store = row;
    if (spec.commandBase >= 0)
        AppDelegate::sharedAppDelegate().activateViewNewX(BSModeA * 4 + BSModeB, kCommandIndex, row + spec.commandBase);
    if (spec.trace) {
        std::printf("%s%d", spec.trace, row);
        std::fflush(stdout);
    }
}

}  // namespace pulvane
