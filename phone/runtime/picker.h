#pragma once
// The phone's spinning picker and its segmented control and toolbar. Main thread only.
//
// A picker shows columns ("components") of rows around a selection band in its middle; its
// data source says how many rows there are, its delegate what each row shows (a view, or a
// title when it gives no view), the columns' widths and row heights, and hears a user's
// choice. Choosing a row in code (selectRow) tells nobody, as on the phone.
//
// Sections: PickerView, SegmentedControl, Toolbar.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/runtime/controller.h"
#include "phone/runtime/controls.h"
#include "phone/runtime/view.h"

namespace phone {

// ---- PickerView ---------------------------------------------------------------------------

class PickerView;

class PickerViewDataSource {
  public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView& picker) = 0;
    virtual int pickerView_numberOfRowsInComponent(PickerView& picker, int component) = 0;
};

class PickerViewDelegate {
  public:
    virtual ~PickerViewDelegate() = default;
    // A view for the row, or null to show the title.
    virtual std::shared_ptr<View> pickerView_viewForRow(PickerView&, int row, int component) {
        (void)row, (void)component;
        return nullptr;
    }
    virtual std::string pickerView_titleForRow(PickerView&, int row, int component) {
        (void)row, (void)component;
        return "";
    }
    // Negative: the picker's own (its width shared out; 40-point rows).
    virtual double pickerView_widthForComponent(PickerView&, int component) {
        (void)component;
        return -1;
    }
    virtual double pickerView_rowHeightForComponent(PickerView&, int component) {
        (void)component;
        return -1;
    }
    virtual void pickerView_didSelectRow(PickerView&, int row, int component) { (void)row, (void)component; }
};

class PickerView : public View {
  public:
    // The phone's picker height; its width is the screen's.
    static constexpr double kHeight = 216;

    explicit PickerView(Rect frame = {});
    void setDataSource(PickerViewDataSource* source) { dataSource_ = source; }
    void setDelegate(PickerViewDelegate* delegate) { delegate_ = delegate; }
    bool showsSelectionIndicator() const { return showsIndicator_; }
    void setShowsSelectionIndicator(bool flag) { showsIndicator_ = flag; }

    int numberOfComponents() const;
    int numberOfRowsInComponent(int component) const;
    double widthForComponent(int component) const;
    double rowHeightForComponent(int component) const;
    // The selected row, or -1 for a column that does not exist or has no rows.
    int selectedRowInComponent(int component) const;
    // Moves the column to the row (clamped to its rows); the delegate is not told.
    void selectRow(int row, int component, bool animated = false);
    void reloadAllComponents();

    // What a user's spin does: moves the column to the row and tells the delegate.
    void spinToRow(int row, int component);
    // The column under an x of the picker's bounds, or -1.
    int componentAtX(double x) const;
    // The band where a column's row would show were it selected (picker bounds).
    Rect selectionBand() const;

    Size sizeThatFits(Size size) const override;
    void drawRect(Canvas2D& canvas, Rect bounds) override;
    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;
    void touchesCancelled(const Touch& t) override;

  private:
    // Left edge of each column, columns centred in the picker with 4-point gaps.
    std::vector<double> columnLefts() const;
    void drawRow(Canvas2D& canvas, int row, int component, Rect cell);

    PickerViewDataSource* dataSource_ = nullptr;
    PickerViewDelegate* delegate_ = nullptr;
    bool showsIndicator_ = false;
    mutable std::vector<int> selected_;
    Point touchStart_;
    bool tracking_ = false;
};

// ---- SegmentedControl ---------------------------------------------------------------------

enum class SegmentedControlStyle { Plain, Bordered, Bar };

// A row of titled segments, one selected (or none, -1). A tap on another segment selects
// it and sends ValueChanged; a tap on the selected one sends nothing, nor does code that
// selects a segment.
class SegmentedControl : public Control {
  public:
    static constexpr int kNoSegment = -1;
    explicit SegmentedControl(std::vector<std::string> items, Rect frame = {});
    int numberOfSegments() const { return static_cast<int>(items_.size()); }
    std::string titleForSegmentAtIndex(int index) const;
    // A picture shown in a segment in place of its title.
    void setImageForSegmentAtIndex(Image image, int index);
    Image imageForSegmentAtIndex(int index) const;
    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);
    SegmentedControlStyle segmentedControlStyle() const { return style_; }
    void setSegmentedControlStyle(SegmentedControlStyle s) { style_ = s; }
    Color tintColor() const { return tint_; }
    void setTintColor(Color c) { tint_ = c; }
    Rect segmentFrame(int index) const;
    // A tap on a segment, as a user's.
    void tapSegment(int index);

    void drawRect(Canvas2D& canvas, Rect bounds) override;
    void touchesEnded(const Touch& t) override;

  private:
    std::vector<std::string> items_;
    std::vector<Image> images_;
    int selected_ = kNoSegment;
    SegmentedControlStyle style_ = SegmentedControlStyle::Plain;
    Color tint_{0.45, 0.53, 0.65, 1};
};

// ---- Toolbar ------------------------------------------------------------------------------

enum class ToolbarStyle { Default, Black, BlackTranslucent };

// A 44-point bar holding views, or bar items laid out in a row: spaces take room (the
// flexible ones share what is left), a custom view item shows its view as one of the bar's
// subviews, the others draw their title or picture and run their action when tapped.
class Toolbar : public View {
  public:
    static constexpr double kHeight = 44;
    explicit Toolbar(Rect frame = {});
    ToolbarStyle barStyle() const { return style_; }
    void setBarStyle(ToolbarStyle s) { style_ = s; }
    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    // An item's rectangle in the bar (empty for none).
    Rect itemFrame(size_t index);

    // The bar's own height across the width it is given.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void drawRect(Canvas2D& canvas, Rect bounds) override;
    void touchesBegan(const Touch&) override {}
    void touchesEnded(const Touch& t) override;

  private:
    void placeItems();
    ToolbarStyle style_ = ToolbarStyle::Default;
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<Rect> itemFrames_;
    double placedWidth_ = -1;
};

}  // namespace phone
