#include "platform/appkit/browser.h"

#include <algorithm>

#include "platform/foundation/utf8.h"

namespace platform {

Browser::Browser(Rect frame) : Control(frame) {
    factory_ = [] { return std::make_unique<BrowserCell>(); };
}

void Browser::loadColumnZero() {
    columns_.clear();
    firstVisible_ = 0;
    loadColumn(0);
}

void Browser::reloadColumn(int column) {
    if (column < 0 || column > lastColumn()) return;
    dropColumnsAfter(column - 1);
    loadColumn(column);
}

void Browser::loadColumn(int column) {
    dropColumnsAfter(column - 1);
    columns_.emplace_back();
    const int rows = numberOfRowsInColumn ? std::max(0, numberOfRowsInColumn(*this, column)) : 0;
    // The delegate may look at the cells of earlier columns; fill after the column exists.
    std::vector<std::unique_ptr<BrowserCell>> cells;
    cells.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        cells.push_back(factory_());
        if (willDisplayCell) willDisplayCell(*this, *cells.back(), r, column);
    }
    columns_[static_cast<size_t>(column)].cells = std::move(cells);
    setNeedsDisplay();
}

void Browser::dropColumnsAfter(int column) {
    const size_t keep = static_cast<size_t>(std::max(column + 1, 0));
    if (columns_.size() > keep) columns_.resize(keep);
    firstVisible_ = std::clamp(firstVisible_, 0, std::max(0, lastColumn()));
}

int Browser::numberOfRowsInLoadedColumn(int column) const {
    if (column < 0 || column > lastColumn()) return 0;
    return static_cast<int>(columns_[static_cast<size_t>(column)].cells.size());
}

BrowserCell* Browser::loadedCellAtRow(int row, int column) const {
    if (row < 0 || row >= numberOfRowsInLoadedColumn(column)) return nullptr;
    return columns_[static_cast<size_t>(column)].cells[static_cast<size_t>(row)].get();
}

int Browser::lastVisibleColumn() const { return std::min(lastColumn(), firstVisible_ + maxVisible_ - 1); }

void Browser::scrollColumnToVisible(int column) {
    column = std::clamp(column, 0, std::max(0, lastColumn()));
    if (column < firstVisible_) firstVisible_ = column;
    if (column > firstVisible_ + maxVisible_ - 1) firstVisible_ = column - maxVisible_ + 1;
    setNeedsDisplay();
}

void Browser::setFirstVisibleColumn(int column) {
    firstVisible_ = std::clamp(column, 0, std::max(0, lastColumn() + 1 - maxVisible_));
    setNeedsDisplay();
}

int Browser::selectedColumn() const {
    for (int c = lastColumn(); c >= 0; --c)
        if (!columns_[static_cast<size_t>(c)].selected.empty()) return c;
    return -1;
}

int Browser::selectedRowInColumn(int column) const {
    if (column < 0 || column > lastColumn()) return -1;
    const auto& s = columns_[static_cast<size_t>(column)].selected;
    return s.empty() ? -1 : *s.begin();
}

BrowserCell* Browser::selectedCellInColumn(int column) const {
    return loadedCellAtRow(selectedRowInColumn(column), column);
}

std::vector<BrowserCell*> Browser::selectedCells() const {
    std::vector<BrowserCell*> out;
    const int c = selectedColumn();
    if (c < 0) return out;
    for (int r : columns_[static_cast<size_t>(c)].selected) out.push_back(loadedCellAtRow(r, c));
    return out;
}

void Browser::highlight(Column& c) {
    for (size_t r = 0; r < c.cells.size(); ++r)
        c.cells[r]->setHighlighted(c.selected.count(static_cast<int>(r)) > 0);
}

bool Browser::selectRow(int row, int column) {
    BrowserCell* cell = loadedCellAtRow(row, column);
    if (!cell || !cell->isEnabled()) return false;
    dropColumnsAfter(column);
    Column& c = columns_[static_cast<size_t>(column)];
    c.selected = {row};
    highlight(c);
    if (!cell->isLeaf()) {
        loadColumn(column + 1);
        scrollColumnToVisible(column + 1);
    }
    setNeedsDisplay();
    return true;
}

std::string Browser::pathToColumn(int column) const {
    std::string out;
    for (int c = 0; c < column && c <= lastColumn(); ++c) {
        const BrowserCell* cell = selectedCellInColumn(c);
        if (!cell) break;
        out += "/" + cell->title();
    }
    return out.empty() ? "/" : out;
}

std::string Browser::path() const {
    const int c = selectedColumn();
    if (c < 0) return "/";
    const std::string head = pathToColumn(c);
    return (head == "/" ? "" : head) + "/" + selectedCellInColumn(c)->title();
}

void Browser::clickRow(int row, int column, bool extend) {
    if (!isEnabled()) return;
    BrowserCell* cell = loadedCellAtRow(row, column);
    if (!cell || !cell->isEnabled()) return;
    if (extend && multiple_ && column == selectedColumn()) {
        Column& c = columns_[static_cast<size_t>(column)];
        if (!c.selected.erase(row)) c.selected.insert(row);
        highlight(c);
        dropColumnsAfter(column);
        // One row left that is a branch: its column opens again.
        if (c.selected.size() == 1) selectRow(*c.selected.begin(), column);
        setNeedsDisplay();
    } else {
        selectRow(row, column);
    }
    sendAction();
}

void Browser::doubleClickRow(int row, int column) {
    clickRow(row, column);
    if (isEnabled() && doubleAction_) doubleAction_(this);
}

std::string truncateMiddle(const std::string& text, double width,
                           const std::function<double(std::string_view)>& measure) {
    if (measure(text) <= width) return text;
    static const std::string kEllipsis = "\u2026";
    // Keep as many characters as fit, split evenly between the two ends.
    const size_t n = utf8::length(text);
    size_t keep = n;
    while (keep > 0) {
        --keep;
        const size_t head = (keep + 1) / 2, tail = keep / 2;
        std::string cut = text.substr(0, utf8::byteOffset(text, head)) + kEllipsis +
                          text.substr(utf8::byteOffset(text, n - tail));
        if (measure(cut) <= width) return cut;
    }
    return kEllipsis;
}

}  // namespace platform
