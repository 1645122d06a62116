#pragma once
// The phone's tables: plain and grouped, sections of rows, row heights, cells dequeued by
// reuse identifier, selection by a tap and scrolling by a drag. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/runtime/controls.h"
#include "phone/runtime/view.h"

namespace phone {

struct IndexPath {
    int section = 0;
    int row = 0;
    static IndexPath indexPathForRow(int row, int section) { return {section, row}; }
    friend bool operator==(const IndexPath&, const IndexPath&) = default;
};

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };

class TableViewCell : public View {
  public:
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    // The phone's older form: a frame and a reuse identifier, the default style.
    TableViewCell(Rect frame, std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    TableViewCellStyle style() const { return style_; }
    View* contentView() const { return content_.get(); }
    // The title and detail labels, made on first use.
    Label* textLabel();
    Label* detailTextLabel();
    ImageView* imageView();

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }
    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType t) { accessoryType_ = t; }
    View* accessoryView() const { return accessoryView_.get(); }
    void setAccessoryView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated);
    // Before a dequeued cell is handed out again.
    virtual void prepareForReuse() {}

    // Lays out the content view (the cell less its accessory) and the labels; subclasses
    // call it first.
    void layoutSubviews() override;
    void drawRect(Canvas2D& canvas, Rect bounds) override;

  private:
    void setUp();
    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> content_;
    std::shared_ptr<Label> textLabel_, detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> accessoryView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    bool selected_ = false;
    bool highlighted_ = false;
};

class TableView;

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int tableView_numberOfRowsInSection(TableView& table, int section) = 0;
    virtual std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView& table, IndexPath path) = 0;
    virtual std::string tableView_titleForHeaderInSection(TableView&, int) { return {}; }
    virtual std::string tableView_titleForFooterInSection(TableView&, int) { return {}; }
};

class TableViewDelegate {
  public:
    virtual ~TableViewDelegate() = default;
    // Negative: the table's own row height.
    virtual double tableView_heightForRowAtIndexPath(TableView&, IndexPath) { return -1; }
    // The row to select instead, or none to select nothing.
    virtual std::optional<IndexPath> tableView_willSelectRowAtIndexPath(TableView&, IndexPath path) { return path; }
    virtual void tableView_didSelectRowAtIndexPath(TableView&, IndexPath) {}
    virtual void tableView_accessoryButtonTappedForRowWithIndexPath(TableView&, IndexPath) {}
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine };

class TableView : public View {
  public:
    TableView(Rect frame, TableViewStyle style);
    TableViewStyle style() const { return style_; }

    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* ds) { dataSource_ = ds; }
    TableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TableViewDelegate* d) { delegate_ = d; }
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; }
    double sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(double h) { headerHeight_ = h; }
    TableViewCellSeparatorStyle separatorStyle() const { return separator_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle s) { separator_ = s; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool flag) { allowsSelection_ = flag; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool flag) { scrollEnabled_ = flag; }

    // Asks the data source again for every section and row.
    void reloadData();
    // A cell made earlier with this identifier and no longer shown, or null.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(std::string_view identifier);

    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRowsInSection(int section) const;
    // The cell shown for a row, or null.
    TableViewCell* cellForRowAtIndexPath(IndexPath path) const;
    // A row's rectangle in the table's content (before scrolling).
    Rect rectForRowAtIndexPath(IndexPath path) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point p) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }

    void selectRowAtIndexPath(std::optional<IndexPath> path, bool animated = false);
    void deselectRowAtIndexPath(IndexPath path, bool animated = false);
    // What a tap on the row does: asks the delegate, selects, tells the delegate.
    void tapRow(IndexPath path);

    double contentHeight() const { return contentHeight_; }
    double contentOffset() const { return offset_; }
    void setContentOffset(double y);
    void scrollToRowAtIndexPath(IndexPath path);

    void layoutSubviews() override;
    void drawRect(Canvas2D& canvas, Rect bounds) override;
    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;
    void touchesCancelled(const Touch& t) override;

  private:
    struct Row {
        std::shared_ptr<TableViewCell> cell;
        Rect frame;  // in the content
    };
    struct Section {
        std::string header, footer;
        double headerTop = 0, headerHeight = 0;
        std::vector<Row> rows;
    };
    void placeCells();

    TableViewStyle style_;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    double rowHeight_ = 44;
    double headerHeight_ = 22;
    TableViewCellSeparatorStyle separator_ = TableViewCellSeparatorStyle::SingleLine;
    bool allowsSelection_ = true;
    bool scrollEnabled_ = true;
    std::vector<Section> sections_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>, std::less<>> reusable_;
    std::shared_ptr<View> contentView_;
    std::optional<IndexPath> selected_;
    double contentHeight_ = 0;
    double offset_ = 0;
    // The touch under way: where it began, whether it scrolls.
    Point touchStart_;
    double offsetAtTouch_ = 0;
    bool dragging_ = false;
    std::optional<IndexPath> touchRow_;
};

}  // namespace phone
