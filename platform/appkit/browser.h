#pragma once
// A column browser: column 0 lists the top of a hierarchy, each selected branch opens the
// next column to its right. Its delegate gives the number of rows of a column and fills
// each cell; the browser makes the cells with its cell factory. Cells show an optional
// icon and a title, 20 points high. Main thread only.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/appkit/image.h"
#include "platform/appkit/view.h"

namespace platform {

class BrowserCell {
  public:
    virtual ~BrowserCell() = default;
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // The icon drawn at the cell's left (shared by the cells that show the same picture).
    const std::shared_ptr<const ImageRGBA>& image() const { return image_; }
    void setImage(std::shared_ptr<const ImageRGBA> image) { image_ = std::move(image); }
    bool isLeaf() const { return leaf_; }
    void setLeaf(bool flag) { leaf_ = flag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag) { enabled_ = flag; }
    // How the title is drawn: underlined, and cut in the middle ("ab…yz") when too wide.
    bool isUnderlined() const { return underlined_; }
    void setUnderlined(bool flag) { underlined_ = flag; }
    bool truncatesMiddle() const { return truncatesMiddle_; }
    void setTruncatesMiddle(bool flag) { truncatesMiddle_ = flag; }
    // Drawn with the highlight colour behind it (selected).
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool flag) { highlighted_ = flag; }

    // Room the title gets: the cell less the icon strip at its left.
    virtual double iconStripWidth() const { return image_ ? image_->width + 6 : 0; }

  private:
    std::string title_;
    std::shared_ptr<const ImageRGBA> image_;
    bool leaf_ = true;
    bool enabled_ = true;
    bool underlined_ = false;
    bool truncatesMiddle_ = false;
    bool highlighted_ = false;
};

class Browser : public Control {
  public:
    static constexpr double kRowHeight = 20;
    explicit Browser(Rect frame = {});
    ViewKind kind() const override { return ViewKind::Browser; }

    // ---- Set-up
    void setCellFactory(std::function<std::unique_ptr<BrowserCell>()> factory) {
        factory_ = std::move(factory);
    }
    std::function<int(Browser&, int column)> numberOfRowsInColumn;
    std::function<void(Browser&, BrowserCell& cell, int row, int column)> willDisplayCell;
    void setDoubleAction(Action action) { doubleAction_ = std::move(action); }
    int maxVisibleColumns() const { return maxVisible_; }
    void setMaxVisibleColumns(int n) { maxVisible_ = n < 1 ? 1 : n; }
    double minColumnWidth() const { return minColumnWidth_; }
    void setMinColumnWidth(double w) { minColumnWidth_ = w; }
    bool allowsMultipleSelection() const { return multiple_; }
    void setAllowsMultipleSelection(bool flag) { multiple_ = flag; }
    bool separatesColumns() const { return separates_; }
    void setSeparatesColumns(bool flag) { separates_ = flag; }
    bool allowsColumnResizing() const { return resizing_; }
    void setAllowsColumnResizing(bool flag) { resizing_ = flag; }

    // ---- Columns
    // Drops every column and loads column 0.
    void loadColumnZero();
    // Asks the delegate again for the column's rows; the columns right of it go.
    void reloadColumn(int column);
    // The last loaded column; -1 before column 0 is loaded.
    int lastColumn() const { return static_cast<int>(columns_.size()) - 1; }
    int numberOfRowsInLoadedColumn(int column) const;
    BrowserCell* loadedCellAtRow(int row, int column) const;
    // The first column shown; scrollColumnToVisible moves it so the column shows.
    int firstVisibleColumn() const { return firstVisible_; }
    int lastVisibleColumn() const;
    void scrollColumnToVisible(int column);
    // What the user's move along the columns does.
    void setFirstVisibleColumn(int column);

    // ---- Selection
    // The rightmost column with a selected row; -1 when none.
    int selectedColumn() const;
    int selectedRowInColumn(int column) const;
    BrowserCell* selectedCellInColumn(int column) const;
    BrowserCell* selectedCell() const { return selectedCellInColumn(selectedColumn()); }
    std::vector<BrowserCell*> selectedCells() const;
    // Selects one row (code: no action); the columns right of it go, and a branch alone
    // in its column opens the next column. False for a row or column not loaded.
    bool selectRow(int row, int column);
    // "/" followed by the titles of the selected cells of columns 0..column − 1, joined by "/".
    std::string pathToColumn(int column) const;
    // The path to the selected cell (the first, when several are selected); "/" for none.
    std::string path() const;

    // ---- What the user's clicks do: select (extend: add or take away the row, when
    // multiple selection is allowed), then the action; a double click then the double action.
    void clickRow(int row, int column, bool extend = false);
    void doubleClickRow(int row, int column);

  private:
    struct Column {
        std::vector<std::unique_ptr<BrowserCell>> cells;
        std::set<int> selected;
    };
    void loadColumn(int column);
    void dropColumnsAfter(int column);
    void highlight(Column& c);
    std::function<std::unique_ptr<BrowserCell>()> factory_;
    Action doubleAction_;
    std::vector<Column> columns_;
    int maxVisible_ = 3;
    double minColumnWidth_ = 100;
    bool multiple_ = false;
    bool separates_ = true;
    bool resizing_ = false;
    int firstVisible_ = 0;
};

// The text cut in the middle so that it measures at most `width` ("…" in the cut); the
// whole text when it fits. `measure` gives the width of a text.
std::string truncateMiddle(const std::string& text, double width,
                           const std::function<double(std::string_view)>& measure);

}  // namespace platform
