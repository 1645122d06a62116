#pragma once
// The control models: buttons and check boxes, pop-ups, sliders, text fields, text
// views, matrices, steppers, level and progress indicators, tab views, table views,
// colour wells, scroll views and split views. Main thread only.
//
// Sections: Button, PopUpButton, Slider, TextField, TextView, Matrix, Stepper,
// LevelIndicator, ProgressIndicator, TabView, TableView, ColorWell, ScrollView, SplitView.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/appkit/cursor.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/view.h"

namespace platform {

class TextStorage;

// ---- Button ----------------------------------------------------------------------------

enum class ButtonType { MomentaryPush, PushOnPushOff, Toggle, Switch, Radio, MomentaryChange, OnOff };

// A push button, toggle, check box (Switch) or radio button. Its value is its state.
class Button : public Control {
  public:
    explicit Button(Rect frame = {}, std::string title = {}, ButtonType type = ButtonType::MomentaryPush);
    ViewKind kind() const override { return ViewKind::Button; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& alternateTitle() const { return alternateTitle_; }
    void setAlternateTitle(std::string title) { alternateTitle_ = std::move(title); }
    // Titles that stand for a symbol: pairs (title, text drawn in its place). The title
    // stays the button's value; a title not listed is drawn as it stands.
    void setShownTitles(std::vector<std::pair<std::string, std::string>> shown) { shown_ = std::move(shown); }
    const std::string& shownTitle() const { return shownFor(title_); }
    const std::string& shownAlternateTitle() const { return shownFor(alternateTitle_); }
    ButtonType buttonType() const { return type_; }
    void setButtonType(ButtonType type) { type_ = type; }
    bool hasState() const {
        return type_ != ButtonType::MomentaryPush && type_ != ButtonType::MomentaryChange;
    }
    bool allowsMixedState() const { return allowsMixed_; }
    void setAllowsMixedState(bool flag) { allowsMixed_ = flag; }

    int state() const { return static_cast<int>(value_); }
    void setState(int state) { setDoubleValue(state); }
    std::string stringValue() const override;
    void setStringValue(std::string_view text) override;
    // Toggles (radio buttons only turn on), then sends the action.
    void performClick() override;

    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }
    // The modifier keys the key equivalent wants (NSCommandKeyMask ...; 0 for none).
    unsigned keyEquivalentModifierMask() const { return keyMask_; }
    void setKeyEquivalentModifierMask(unsigned mask) { keyMask_ = mask; }

  protected:
    double constrain(double value) const override;

  private:
    const std::string& shownFor(const std::string& title) const {
        for (const auto& [is, shown] : shown_)
            if (is == title) return shown;
        return title;
    }
    std::string title_;
    std::string alternateTitle_;
    std::vector<std::pair<std::string, std::string>> shown_;
    ButtonType type_;
    bool allowsMixed_ = false;
    std::string keyEquivalent_;
    unsigned keyMask_ = 0;
};

class CheckBox : public Button {
  public:
    explicit CheckBox(Rect frame = {}, std::string title = {})
        : Button(frame, std::move(title), ButtonType::Switch) {}
};

// ---- PopUpButton -----------------------------------------------------------------------

// A pop-up (or pull-down) list of menu items. Its value is the selected index (-1 when
// empty). As in the original window system, adding an item whose title is already in
// the list removes the earlier item first, so titles stay unique, unless the pop-up keeps
// repeated titles: a list whose items stand for their index (sources with placeholder
// rows, devices, formats and effects whose names may repeat) keeps every item.
class PopUpButton : public Control {
  public:
    explicit PopUpButton(Rect frame = {}, bool pullsDown = false);
    ViewKind kind() const override { return ViewKind::PopUpButton; }

    Menu& menu() { return menu_; }
    const Menu& menu() const { return menu_; }
    bool pullsDown() const { return pullsDown_; }
    void setPullsDown(bool flag) { pullsDown_ = flag; }
    // Whether an added title that the list holds already leaves the earlier item in place.
    bool keepsRepeatedTitles() const { return keepsRepeated_; }
    void setKeepsRepeatedTitles(bool flag) { keepsRepeated_ = flag; }

    MenuItem* addItemWithTitle(std::string title);
    void addItemsWithTitles(const std::vector<std::string>& titles);
    MenuItem* insertItemWithTitle(std::string title, int index);
    void removeItemAtIndex(int index);
    void removeItemWithTitle(std::string_view title);
    void removeAllItems();

    int numberOfItems() const { return menu_.numberOfItems(); }
    MenuItem* itemAtIndex(int index) const { return menu_.itemAtIndex(index); }
    MenuItem* itemWithTitle(std::string_view title) const { return menu_.itemWithTitle(title); }
    std::string itemTitleAtIndex(int index) const;
    std::vector<std::string> itemTitles() const;
    int indexOfItemWithTitle(std::string_view title) const { return menu_.indexOfItemWithTitle(title); }
    int indexOfItemWithTag(int tag) const { return menu_.indexOfItemWithTag(tag); }

    // Selection without the action (what code does).
    void selectItemAtIndex(int index);
    void selectItemWithTitle(std::string_view title);
    bool selectItemWithTag(int tag);
    int indexOfSelectedItem() const { return selected_; }
    MenuItem* selectedItem() const { return menu_.itemAtIndex(selected_); }
    std::string titleOfSelectedItem() const;
    int selectedTag() const;

    // What a user's choice does: selects the item (when it is enabled) and sends the action.
    void clickItemAtIndex(int index);

    double doubleValue() const override { return selected_; }
    void setDoubleValue(double value) override { selectItemAtIndex(static_cast<int>(value)); }
    std::string stringValue() const override { return titleOfSelectedItem(); }
    void setStringValue(std::string_view text) override { selectItemWithTitle(text); }
    void performClick() override { sendAction(); }

  private:
    void fixSelectionAfterRemoval(int removed);
    Menu menu_;
    bool pullsDown_;
    bool keepsRepeated_ = false;
    int selected_ = -1;
};

// ---- Slider ----------------------------------------------------------------------------

// A value between minValue and maxValue (0..1 by default); values outside are clamped.
class Slider : public Control {
  public:
    explicit Slider(Rect frame = {}, double minValue = 0, double maxValue = 1, double value = 0);
    ViewKind kind() const override { return ViewKind::Slider; }
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    void setMinValue(double v);
    void setMaxValue(double v);
    int numberOfTickMarks() const { return ticks_; }
    void setNumberOfTickMarks(int n) { ticks_ = n < 0 ? 0 : n; }
    bool allowsTickMarkValuesOnly() const { return ticksOnly_; }
    void setAllowsTickMarkValuesOnly(bool flag) {
        ticksOnly_ = flag;
        setDoubleValue(value_);
    }
    double tickMarkValueAtIndex(int index) const;
    // Vertical when taller than wide.
    bool isVertical() const { return frame().size.height > frame().size.width; }

  protected:
    double constrain(double value) const override;

  private:
    double min_, max_;
    int ticks_ = 0;
    bool ticksOnly_ = false;
};

// ---- TextField -------------------------------------------------------------------------

// One line of text, editable or a label. Numbers read the text's leading number.
class TextField : public Control {
  public:
    explicit TextField(Rect frame = {}, std::string text = {}, bool editable = true);
    // A label: not editable, no border, no background.
    static std::unique_ptr<TextField> label(Rect frame, std::string text);
    ViewKind kind() const override { return ViewKind::TextField; }

    double doubleValue() const override { return parseDoubleValue(text_); }
    void setDoubleValue(double value) override { text_ = formatNumber(value); }
    int intValue() const override { return parseIntValue(text_); }
    void setIntValue(int value) override { text_ = std::to_string(value); }
    std::string stringValue() const override { return text_; }
    void setStringValue(std::string_view text) override { text_ = std::string(text); }

    bool isEditable() const { return editable_; }
    void setEditable(bool flag) { editable_ = flag; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool flag) { selectable_ = flag; }
    bool isBordered() const { return bordered_; }
    void setBordered(bool flag) { bordered_ = flag; }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool flag) { drawsBackground_ = flag; }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c) { backgroundColor_ = c; }
    bool isSecure() const { return secure_; }
    void setSecure(bool flag) { secure_ = flag; }

    // What a user's edit does: the new text, then the action (sent when editing ends).
    void userEdit(std::string_view text);

  private:
    std::string text_;
    bool editable_;
    bool selectable_;
    bool bordered_;
    bool drawsBackground_;
    bool secure_ = false;
    Color textColor_ = Color::black();
    Color backgroundColor_ = Color::white();
};

// ---- TextView --------------------------------------------------------------------------

// A range of characters (not bytes) of a text.
struct TextRange {
    size_t location = 0;
    size_t length = 0;
    size_t end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// Several lines of text, with a selection counted in characters.
class TextView : public Control {
  public:
    explicit TextView(Rect frame = {}, std::string text = {}) : Control(frame), text_(std::move(text)) {}
    ~TextView() override;
    ViewKind kind() const override { return ViewKind::TextView; }
    const std::string& string() const { return text_; }
    // The selection is kept where it still fits the new text and cut back where not.
    void setString(std::string text);
    void insertText(std::string_view text) { text_.append(text); }

    TextRange selectedRange() const { return selection_; }
    // Clipped to the text; an empty range places the insertion point.
    void setSelectedRange(TextRange range);
    // Asks the view to scroll so the range shows; the GUI takes the request.
    void scrollRangeToVisible(TextRange range);
    std::optional<TextRange> takeScrollRequest();
    // Redraws now rather than at the next display cycle (the GUI draws each frame anew).
    void display();
    int displayCount() const { return displays_; }
    bool isEditable() const { return editable_; }
    void setEditable(bool flag) { editable_ = flag; }
    double doubleValue() const override { return parseDoubleValue(text_); }
    void setDoubleValue(double value) override { text_ = formatNumber(value); }
    std::string stringValue() const override { return text_; }
    void setStringValue(std::string_view text) override { setString(std::string(text)); }
    // What a user's edit does: the new text, then the action.
    void userEdit(std::string_view text);
    // What a user's selection does (the GUI reports it after an edit).
    void userSelect(TextRange range) { setSelectedRange(range); }

    // A storage the view shows in place of its own text (null: its own text). Set through
    // the layout manager's replaceTextStorage; the view redraws on the storage's edits.
    TextStorage* textStorage() const { return storage_.get(); }
    void replaceTextStorage(std::shared_ptr<TextStorage> storage);

  private:
    std::shared_ptr<TextStorage> storage_;
    std::string text_;
    bool editable_ = true;
    TextRange selection_;
    std::optional<TextRange> scrollRequest_;
    int displays_ = 0;
};

// ---- Matrix ----------------------------------------------------------------------------

enum class MatrixMode { Radio, Highlight, List, Track };

// A grid of button cells, usually radio buttons. Its value is the selected cell's tag;
// a click on a cell selects it and sends the matrix's action with the matrix as sender.
class Matrix : public Control {
  public:
    Matrix(Rect frame, int rows, int columns, ButtonType cellType = ButtonType::Radio,
           MatrixMode mode = MatrixMode::Radio);
    ViewKind kind() const override { return ViewKind::Matrix; }

    int numberOfRows() const { return rows_; }
    int numberOfColumns() const { return columns_; }
    MatrixMode mode() const { return mode_; }
    Button* cellAtRow(int row, int column) const;
    Button* cellWithTag(int tag) const;
    const std::vector<std::unique_ptr<Button>>& cells() const { return cells_; }

    int selectedRow() const { return selRow_; }
    int selectedColumn() const { return selColumn_; }
    Button* selectedCell() const { return cellAtRow(selRow_, selColumn_); }
    void selectCellAtRow(int row, int column);
    bool selectCellWithTag(int tag);
    void deselectAllCells();
    // New cells (of the matrix's cell type, titles empty, tags by position) for a grid of
    // rows × columns; no cell is selected afterwards.
    void renewRows(int rows, int columns);

    // What a user's click on a cell does.
    void clickCellAtRow(int row, int column);

    double doubleValue() const override;
    void setDoubleValue(double value) override { selectCellWithTag(static_cast<int>(value)); }
    std::string stringValue() const override;
    void setStringValue(std::string_view) override {}
    void performClick() override { sendAction(); }

  private:
    int rows_, columns_;
    MatrixMode mode_;
    ButtonType cellType_;
    std::vector<std::unique_ptr<Button>> cells_;
    int selRow_ = -1, selColumn_ = -1;
};

// ---- Stepper ---------------------------------------------------------------------------

// Arrows that step a value between minValue and maxValue (0..59 by default),
// wrapping around at the ends unless valueWraps is off.
class Stepper : public Control {
  public:
    explicit Stepper(Rect frame = {}, double minValue = 0, double maxValue = 59, double increment = 1);
    ViewKind kind() const override { return ViewKind::Stepper; }
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    void setMinValue(double v) {
        min_ = v;
        setDoubleValue(value_);
    }
    void setMaxValue(double v) {
        max_ = v;
        setDoubleValue(value_);
    }
    double increment() const { return increment_; }
    void setIncrement(double v) { increment_ = v; }
    bool valueWraps() const { return wraps_; }
    void setValueWraps(bool flag) { wraps_ = flag; }
    // What a click on an arrow does.
    void clickUp();
    void clickDown();
    void performClick() override { clickUp(); }

  protected:
    double constrain(double value) const override;

  private:
    void step(double delta);
    double min_, max_, increment_;
    bool wraps_ = true;
};

// ---- LevelIndicator --------------------------------------------------------------------

enum class LevelIndicatorStyle { Relevancy, ContinuousCapacity, DiscreteCapacity, Rating };

class LevelIndicator : public Control {
  public:
    explicit LevelIndicator(Rect frame = {}, double minValue = 0, double maxValue = 2,
                            LevelIndicatorStyle style = LevelIndicatorStyle::ContinuousCapacity);
    ViewKind kind() const override { return ViewKind::LevelIndicator; }
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    void setMinValue(double v) {
        min_ = v;
        setDoubleValue(value_);
    }
    void setMaxValue(double v) {
        max_ = v;
        setDoubleValue(value_);
    }
    double warningValue() const { return warning_; }
    void setWarningValue(double v) { warning_ = v; }
    double criticalValue() const { return critical_; }
    void setCriticalValue(double v) { critical_ = v; }
    LevelIndicatorStyle style() const { return style_; }
    void setStyle(LevelIndicatorStyle s) { style_ = s; }

  protected:
    double constrain(double value) const override;

  private:
    double min_, max_;
    double warning_ = 0, critical_ = 0;
    LevelIndicatorStyle style_;
};

// ---- ProgressIndicator -----------------------------------------------------------------

class ProgressIndicator : public Control {
  public:
    explicit ProgressIndicator(Rect frame = {}, double minValue = 0, double maxValue = 100);
    ViewKind kind() const override { return ViewKind::ProgressIndicator; }
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    void setMinValue(double v) { min_ = v; }
    void setMaxValue(double v) { max_ = v; }
    bool isIndeterminate() const { return indeterminate_; }
    void setIndeterminate(bool flag) { indeterminate_ = flag; }
    bool isAnimating() const { return animating_; }
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    void incrementBy(double delta) { setDoubleValue(value_ + delta); }
    bool isSpinning() const { return spinning_; }
    void setSpinning(bool flag) { spinning_ = flag; }

  protected:
    double constrain(double value) const override;

  private:
    double min_, max_;
    bool indeterminate_ = false;
    bool animating_ = false;
    bool spinning_ = false;
};

// ---- TabView ---------------------------------------------------------------------------

class TabView;

struct TabViewItem {
    std::string identifier;
    std::string label;
    View* view = nullptr;  // the page, a subview of the tab view hidden while not selected
};

// Pages with tabs. Selecting a page (by code or by the user) tells the handlers.
class TabView : public View {
  public:
    explicit TabView(Rect frame = {}) : View(frame) {}
    ViewKind kind() const override { return ViewKind::TabView; }

    // Adds a page and returns its content view. The first page added is selected.
    View* addTabViewItem(std::string identifier, std::string label);
    int numberOfTabViewItems() const { return static_cast<int>(items_.size()); }
    const TabViewItem* tabViewItemAtIndex(int index) const;
    int indexOfTabViewItemWithIdentifier(std::string_view identifier) const;
    View* pageAtIndex(int index) const;

    int indexOfSelectedTabViewItem() const { return selected_; }
    const TabViewItem* selectedTabViewItem() const { return tabViewItemAtIndex(selected_); }
    void selectTabViewItemAtIndex(int index);
    void selectTabViewItemWithIdentifier(std::string_view identifier);
    // What a click on a tab does; shouldSelect may refuse it.
    void clickTabAtIndex(int index);
    // A click on the tabs comes here first, with its modifiers, then selects through
    // clickTabAtIndex; the tab view's own, not passed on to what holds it.
    void mouseDown(const Event&) override {}

    std::function<bool(TabView&, int index)> shouldSelect;
    std::function<void(TabView&, int index)> willSelect;
    std::function<void(TabView&, int index)> didSelect;

    const std::vector<TabViewItem>& items() const { return items_; }

  private:
    std::vector<TabViewItem> items_;
    int selected_ = -1;
};

// ---- TableView -------------------------------------------------------------------------

struct TableColumn {
    std::string identifier;
    std::string title;
    double width = 100;
    bool editable = false;
};

// Rows come from a data source: a row count and a text per cell; edits go back to it.
class TableView : public Control {
  public:
    explicit TableView(Rect frame = {}) : Control(frame) {}
    ViewKind kind() const override { return ViewKind::TableView; }

    TableColumn& addTableColumn(std::string identifier, std::string title, double width = 100,
                                bool editable = false);
    const std::vector<TableColumn>& tableColumns() const { return columns_; }
    int columnWithIdentifier(std::string_view identifier) const;

    std::function<int()> numberOfRowsInTableView;
    std::function<std::string(const TableColumn&, int row)> objectValueForTableColumn;
    std::function<void(std::string_view value, const TableColumn&, int row)> setObjectValue;
    std::function<void(TableView&)> selectionDidChange;
    // A click on a column's header, after the column was selected (when columns can be).
    std::function<void(TableView&, const TableColumn&)> didClickTableColumn;
    Action doubleAction;

    int numberOfRows() const;
    std::string textAt(int column, int row) const;
    // Re-reads the row count and drops selected rows that no longer exist.
    void reloadData();

    int selectedRow() const { return selected_.empty() ? -1 : *selected_.begin(); }
    const std::set<int>& selectedRowIndexes() const { return selected_; }
    int numberOfSelectedRows() const { return static_cast<int>(selected_.size()); }
    bool allowsMultipleSelection() const { return multiple_; }
    void setAllowsMultipleSelection(bool flag) { multiple_ = flag; }
    bool allowsEmptySelection() const { return allowsEmpty_; }
    void setAllowsEmptySelection(bool flag) { allowsEmpty_ = flag; }
    void selectRow(int row, bool extend = false);
    void deselectAll();
    int clickedRow() const { return clickedRow_; }
    int clickedColumn() const { return clickedColumn_; }
    // The column chosen by a click on its header (-1: none); a row chosen after it clears it.
    int selectedColumn() const { return selectedColumn_; }
    bool allowsColumnSelection() const { return columnSelection_; }
    void setAllowsColumnSelection(bool flag) {
        columnSelection_ = flag;
        if (!flag) selectedColumn_ = -1;
    }
    // Rows drawn on two alternating background colours; off, on one.
    bool usesAlternatingRowBackgroundColors() const { return alternatingRows_; }
    void setUsesAlternatingRowBackgroundColors(bool flag) { alternatingRows_ = flag; }

    // What the user's clicks and edits do.
    void clickRow(int row, int column = 0);
    void clickHeader(int column);
    void doubleClickRow(int row, int column = 0);
    void userEdit(int column, int row, std::string_view value);

    double doubleValue() const override { return selectedRow(); }
    void setDoubleValue(double value) override { selectRow(static_cast<int>(value)); }

  private:
    void selectionChanged();
    std::vector<TableColumn> columns_;
    std::set<int> selected_;
    bool multiple_ = false;
    bool allowsEmpty_ = true;
    bool columnSelection_ = true;
    bool alternatingRows_ = false;
    int clickedRow_ = -1, clickedColumn_ = -1;
    int selectedColumn_ = -1;
};

// ---- ColorWell -------------------------------------------------------------------------

// A colour swatch the user picks a colour in. Its number value is not used.
class ColorWell : public Control {
  public:
    explicit ColorWell(Rect frame = {}, Color color = Color::white()) : Control(frame), color_(color) {}
    ViewKind kind() const override { return ViewKind::ColorWell; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool isBordered() const { return bordered_; }
    void setBordered(bool flag) { bordered_ = flag; }
    // What the user's pick does: the new colour, then the action.
    void userPick(Color c);

  private:
    Color color_;
    bool bordered_ = true;
};

// ---- RulerView -------------------------------------------------------------------------

// A ruler along the top (horizontal) or the left (vertical) edge of a scroll view. It
// measures the document in the document's units from the visible part's left (top) edge,
// shows its client's markers and the lines a client echoes on it.
class RulerView {
  public:
    enum class Orientation { Horizontal, Vertical };
    explicit RulerView(Orientation orientation) : orientation_(orientation) {}
    Orientation orientation() const { return orientation_; }
    static constexpr double kRuleThickness = 16;
    double reservedThicknessForMarkers() const { return markers_; }
    void setReservedThicknessForMarkers(double t) { markers_ = t; }
    double reservedThicknessForAccessoryView() const { return accessory_; }
    void setReservedThicknessForAccessoryView(double t) { accessory_ = t; }
    double requiredThickness() const { return kRuleThickness + markers_ + accessory_; }

    // Moves a line from one location to another; -1 stands for no line (a new line, or a
    // line taken away).
    void moveRulerlineFromLocation(double from, double to);
    const std::vector<double>& rulerlines() const { return lines_; }
    void setMarkers(std::vector<double> markers) { markerLocations_ = std::move(markers); }
    const std::vector<double>& markers() const { return markerLocations_; }

  private:
    Orientation orientation_;
    double markers_ = 0, accessory_ = 0;
    std::vector<double> lines_;
    std::vector<double> markerLocations_;
};

// ---- ScrollView ------------------------------------------------------------------------

// Shows part of a larger document view, its one subview, and scrolls it. A scroller
// (kScrollerWidth wide, along the right or bottom edge) takes room only while the
// document is larger than the view that way. A document smaller than the view sits at
// its top-left corner.
class ScrollView : public View {
  public:
    static constexpr double kScrollerWidth = 15;
    explicit ScrollView(Rect frame = {}) : View(frame) {}
    ViewKind kind() const override { return ViewKind::ScrollView; }

    // Takes the view as the document (replacing the earlier one) and shows its top.
    View* setDocumentView(std::unique_ptr<View> document);
    View* documentView() const { return subviews().empty() ? nullptr : subviews().front().get(); }

    bool hasVerticalScroller() const;
    bool hasHorizontalScroller() const;
    // The part of the view the document shows in (the frame less the scrollers), in the
    // scroll view's own coordinates.
    Rect contentRect() const;
    // The document's visible part, in the document's coordinates.
    Rect documentVisibleRect() const;
    // Moves the visible part's bottom-left corner to p (document coordinates), kept
    // inside the document.
    void scrollToPoint(Point p);
    // Scrolls by a number of lines of 20 points: positive dy towards the document's top,
    // positive dx towards its right.
    void scrollByLines(double dx, double dy);
    void frameChanged() override;

    // Rulers: made by setHasHorizontalRuler / setHasVerticalRuler, shown while visible;
    // shown rulers take room from the top and the left edges.
    void setHasHorizontalRuler(bool flag);
    void setHasVerticalRuler(bool flag);
    RulerView* horizontalRulerView() const { return horizontalRuler_.get(); }
    RulerView* verticalRulerView() const { return verticalRuler_.get(); }
    bool rulersVisible() const { return rulersVisible_; }
    void setRulersVisible(bool flag);
    // The room the shown rulers take (height of the top ruler, width of the left one).
    double horizontalRulerThickness() const;
    double verticalRulerThickness() const;
    // The picture the pointer takes over the document; none shows the arrow.
    const std::optional<Cursor>& documentCursor() const { return documentCursor_; }
    void setDocumentCursor(std::optional<Cursor> cursor) { documentCursor_ = std::move(cursor); }
    enum class BorderType { NoBorder, LineBorder, BezelBorder };
    BorderType borderType() const { return border_; }
    void setBorderType(BorderType type) { border_ = type; }

  private:
    void place();
    Size ownSize() const;
    std::unique_ptr<RulerView> horizontalRuler_, verticalRuler_;
    bool rulersVisible_ = false;
    std::optional<Cursor> documentCursor_;
    BorderType border_ = BorderType::BezelBorder;
    Point visible_{0, 0};  // bottom-left corner of the visible part
    bool fromTop_ = true;  // keeps the top in sight until the user scrolls
};

// ---- SplitView -------------------------------------------------------------------------

// Panes (its subviews) one above the other, or side by side when vertical, with dividers
// between them that the user drags. Positions count from the top (from the left when
// vertical), as the window system counts them.
class SplitView : public View {
  public:
    explicit SplitView(Rect frame = {}, bool vertical = false) : View(frame), vertical_(vertical) {}
    ViewKind kind() const override { return ViewKind::SplitView; }
    bool isVertical() const { return vertical_; }
    double dividerThickness() const { return 9; }
    // Moves divider `index` to `position` and lays the panes out again.
    void setPosition(double position, int dividerIndex);
    // Where divider `index` stands.
    double positionOfDivider(int dividerIndex) const;
    // Shares the room out again after a pane was added or the frame changed.
    void adjustSubviews();
    void frameChanged() override { adjustSubviews(); }

  private:
    double length() const { return vertical_ ? frame().size.width : frame().size.height; }
    bool vertical_;
    std::vector<double> extents_;  // of the panes along the split, top (left) first
};

}  // namespace platform
