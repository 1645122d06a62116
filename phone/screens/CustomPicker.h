#pragma once
// The three image pickers of the picker screen: "Touch" (which screen the main screen's
// first piece opens), "BS" and "Rotation" (display choices of the desktop program, sent to
// it as commands at once). One class over a table of what differs between them. Main
// thread only.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "phone/runtime/controls.h"
#include "phone/runtime/picker.h"

namespace pulvane {

enum class CustomPickerKind { Touch = 0, BS = 1, Rotation = 2 };

struct CustomPickerRow {
    const char* image;
    const char* caption;
};

struct CustomPickerSpec {
    int rowCount;
    std::array<CustomPickerRow, 8> rows;
    double rowWidth;            // of the row views; all are 44 high
    const char* fallbackTitle;  // where a picker shows titles instead of views
    int* store;                 // the settings value that keeps the chosen row
    int commandBase;            // value sent is base + row; negative: nothing is sent
    const char* trace;          // printed with the row on a choice (no line end), or null
};

const CustomPickerSpec& customPickerSpec(CustomPickerKind kind);

// A row: its image at the left and its caption after it.
class CustomView : public phone::View {
  public:
    static constexpr double kHeight = 44;
    explicit CustomView(double width);
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    phone::Image image() const { return image_; }
    void setImage(phone::Image image) { image_ = std::move(image); }

    // How the caption shows in bounds of a width: its font size (18 down to 16) and its text
    // (cut at the tail when even 16 points is too wide).
    struct CaptionLayout {
        double fontSize;
        std::string text;
        double x;
    };
    CaptionLayout captionLayout(double width) const;
    void drawRect(phone::Canvas2D& canvas, phone::Rect bounds) override;

  private:
    std::string title_;
    phone::Image image_;
};

class CustomPicker : public phone::PickerView, public phone::PickerViewDataSource, public phone::PickerViewDelegate {
  public:
    CustomPicker(CustomPickerKind kind, phone::Rect frame);
    ~CustomPicker() override;
    CustomPickerKind kind() const { return kind_; }
    const std::vector<std::shared_ptr<CustomView>>& pickerViews() const { return pickerViews_; }

    int numberOfComponentsInPickerView(phone::PickerView&) override { return 1; }
    int pickerView_numberOfRowsInComponent(phone::PickerView&, int component) override;
    std::shared_ptr<phone::View> pickerView_viewForRow(phone::PickerView&, int row, int component) override;
    std::string pickerView_titleForRow(phone::PickerView&, int row, int component) override;
    double pickerView_widthForComponent(phone::PickerView&, int component) override;
    double pickerView_rowHeightForComponent(phone::PickerView&, int component) override;
    void pickerView_didSelectRow(phone::PickerView&, int row, int component) override;

  private:
    CustomPickerKind kind_;
    std::vector<std::shared_ptr<CustomView>> pickerViews_;
};

}  // namespace pulvane
