#include "platform/appkit/controls.h"

#include "platform/appkit/text_storage.h"
#include "platform/foundation/utf8.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// `value` within the range from `first` to `last` (either may be the larger); NaN gives `first`.
double clampToRange(double value, double first, double last) {
    if (std::isnan(value)) return first;
    return std::clamp(value, std::min(first, last), std::max(first, last));
}
}  // namespace

// ---- Button ----------------------------------------------------------------------------

Button::Button(Rect frame, std::string title, ButtonType type)
    : Control(frame), title_(std::move(title)), type_(type) {}

double Button::constrain(double value) const {
    if (std::isnan(value) || value == 0) return NSOffState;
    if (value < 0 && allowsMixed_) return NSMixedState;
    return NSOnState;
}

std::string Button::stringValue() const { return std::to_string(state()); }
void Button::setStringValue(std::string_view text) { setState(parseIntValue(text)); }

void Button::performClick() {
    if (!isEnabled()) return;
    switch (type_) {
        case ButtonType::Radio: setState(NSOnState); break;
        case ButtonType::MomentaryPush:
        case ButtonType::MomentaryChange: break;
        default: setState(state() == NSOnState ? NSOffState : NSOnState); break;
    }
    sendAction();
}

// ---- PopUpButton -----------------------------------------------------------------------

PopUpButton::PopUpButton(Rect frame, bool pullsDown) : Control(frame), pullsDown_(pullsDown) {}

MenuItem* PopUpButton::addItemWithTitle(std::string title) {
    return insertItemWithTitle(std::move(title), numberOfItems());
}

void PopUpButton::addItemsWithTitles(const std::vector<std::string>& titles) {
    for (const auto& t : titles) addItemWithTitle(t);
}

MenuItem* PopUpButton::insertItemWithTitle(std::string title, int index) {
    const int existing = keepsRepeated_ ? -1 : menu_.indexOfItemWithTitle(title);
    if (existing >= 0) {
        removeItemAtIndex(existing);
        if (index > existing) --index;
    }
    index = std::clamp(index, 0, numberOfItems());
    MenuItem* item = menu_.insertItem(std::make_unique<MenuItem>(std::move(title)), index);
    if (selected_ < 0)
        selected_ = 0;
    else if (index <= selected_ && numberOfItems() > 1)
        ++selected_;
    setNeedsDisplay();
    return item;
}

void PopUpButton::fixSelectionAfterRemoval(int removed) {
    if (numberOfItems() == 0)
        selected_ = -1;
    else if (removed < selected_)
        --selected_;
    else if (removed == selected_)
        selected_ = std::min(selected_, numberOfItems() - 1);
    setNeedsDisplay();
}

void PopUpButton::removeItemAtIndex(int index) {
    if (index < 0 || index >= numberOfItems()) return;
    menu_.removeItemAtIndex(index);
    fixSelectionAfterRemoval(index);
}

void PopUpButton::removeItemWithTitle(std::string_view title) {
    removeItemAtIndex(indexOfItemWithTitle(title));
}

void PopUpButton::removeAllItems() {
    menu_.removeAllItems();
    selected_ = -1;
    setNeedsDisplay();
}

std::string PopUpButton::itemTitleAtIndex(int index) const {
    MenuItem* item = itemAtIndex(index);
    return item ? item->title() : std::string();
}

std::vector<std::string> PopUpButton::itemTitles() const {
    std::vector<std::string> titles;
    for (auto& item : menu_.items()) titles.push_back(item->title());
    return titles;
}

void PopUpButton::selectItemAtIndex(int index) {
    // Out of range selects nothing, as the original does for -1.
    selected_ = (index >= 0 && index < numberOfItems()) ? index : -1;
    setNeedsDisplay();
}

void PopUpButton::selectItemWithTitle(std::string_view title) {
    selectItemAtIndex(indexOfItemWithTitle(title));
}

bool PopUpButton::selectItemWithTag(int tag) {
    int index = indexOfItemWithTag(tag);
    if (index < 0) return false;
    selectItemAtIndex(index);
    return true;
}

std::string PopUpButton::titleOfSelectedItem() const { return itemTitleAtIndex(selected_); }

int PopUpButton::selectedTag() const {
    MenuItem* item = selectedItem();
    return item ? item->tag() : -1;
}

void PopUpButton::clickItemAtIndex(int index) {
    MenuItem* item = itemAtIndex(index);
    if (!isEnabled() || !item || !item->isEnabled()) return;
    selectItemAtIndex(index);
    // An item with an action of its own runs that too, as menu items do.
    if (item->action()) item->sendAction();
    sendAction();
}

// ---- Slider ----------------------------------------------------------------------------

Slider::Slider(Rect frame, double minValue, double maxValue, double value)
    : Control(frame), min_(minValue), max_(maxValue) {
    setDoubleValue(value);
}

void Slider::setMinValue(double v) {
    min_ = v;
    setDoubleValue(value_);
}
void Slider::setMaxValue(double v) {
    max_ = v;
    setDoubleValue(value_);
}

double Slider::tickMarkValueAtIndex(int index) const {
    if (ticks_ <= 1) return min_;
    return min_ + (max_ - min_) * index / (ticks_ - 1);
}

double Slider::constrain(double value) const {
    value = clampToRange(value, min_, max_);
    if (ticksOnly_ && ticks_ > 1) {
        double step = (max_ - min_) / (ticks_ - 1);
        if (step != 0) value = min_ + std::round((value - min_) / step) * step;
    }
    return value;
}

// ---- TextField -------------------------------------------------------------------------

TextField::TextField(Rect frame, std::string text, bool editable)
    : Control(frame),
      text_(std::move(text)),
      editable_(editable),
      selectable_(editable),
      bordered_(editable),
      drawsBackground_(editable) {}

std::unique_ptr<TextField> TextField::label(Rect frame, std::string text) {
    return std::make_unique<TextField>(frame, std::move(text), false);
}

void TextField::userEdit(std::string_view text) {
    if (!isEnabled() || !editable_) return;
    text_ = std::string(text);
    setNeedsDisplay();
    sendAction();
}

void TextView::setString(std::string text) {
    text_ = std::move(text);
    setSelectedRange(selection_);
    setNeedsDisplay();
}

void TextView::setSelectedRange(TextRange range) {
    const size_t n = utf8::length(text_);
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    selection_ = range;
}

void TextView::scrollRangeToVisible(TextRange range) { scrollRequest_ = range; }

std::optional<TextRange> TextView::takeScrollRequest() {
    auto request = scrollRequest_;
    scrollRequest_.reset();
    return request;
}

void TextView::display() {
    ++displays_;
    setNeedsDisplay();
}

TextView::~TextView() {
    if (storage_) storage_->onEdit = nullptr;
}

void TextView::replaceTextStorage(std::shared_ptr<TextStorage> storage) {
    if (storage_) storage_->onEdit = nullptr;
    storage_ = std::move(storage);
    if (storage_) storage_->onEdit = [this] { setNeedsDisplay(); };
    setNeedsDisplay();
}

void TextView::userEdit(std::string_view text) {
    if (!isEnabled() || !editable_) return;
    text_ = std::string(text);
    setSelectedRange(selection_);
    setNeedsDisplay();
    sendAction();
}

// ---- Matrix ----------------------------------------------------------------------------

Matrix::Matrix(Rect frame, int rows, int columns, ButtonType cellType, MatrixMode mode)
    : Control(frame),
      rows_(std::max(rows, 0)),
      columns_(std::max(columns, 0)),
      mode_(mode),
      cellType_(cellType) {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            auto cell = std::make_unique<Button>(Rect{}, std::string(), cellType);
            cell->setTag(r * columns_ + c);
            cells_.push_back(std::move(cell));
        }
    if (mode_ == MatrixMode::Radio && !cells_.empty()) selectCellAtRow(0, 0);
}

Button* Matrix::cellAtRow(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return nullptr;
    return cells_[static_cast<size_t>(row * columns_ + column)].get();
}

Button* Matrix::cellWithTag(int tag) const {
    for (auto& c : cells_)
        if (c->tag() == tag) return c.get();
    return nullptr;
}

void Matrix::selectCellAtRow(int row, int column) {
    Button* cell = cellAtRow(row, column);
    if (!cell) {
        if (mode_ != MatrixMode::Radio) deselectAllCells();
        return;
    }
    if (mode_ == MatrixMode::Radio)
        for (auto& c : cells_) c->setState(NSOffState);
    if (mode_ == MatrixMode::Radio || cell->hasState()) cell->setState(NSOnState);
    selRow_ = row;
    selColumn_ = column;
    setNeedsDisplay();
}

bool Matrix::selectCellWithTag(int tag) {
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i)
        if (cells_[static_cast<size_t>(i)]->tag() == tag) {
            selectCellAtRow(i / columns_, i % columns_);
            return true;
        }
    return false;
}

void Matrix::deselectAllCells() {
    // A radio matrix always keeps one cell selected.
    if (mode_ == MatrixMode::Radio) return;
    for (auto& c : cells_) c->setState(NSOffState);
    selRow_ = selColumn_ = -1;
    setNeedsDisplay();
}

void Matrix::clickCellAtRow(int row, int column) {
    Button* cell = cellAtRow(row, column);
    if (!isEnabled() || !cell || !cell->isEnabled()) return;
    if (mode_ == MatrixMode::Radio) {
        selectCellAtRow(row, column);
    } else {
        if (cell->hasState()) cell->setState(cell->state() == NSOnState ? NSOffState : NSOnState);
        selRow_ = row;
        selColumn_ = column;
    }
    if (cell->action()) cell->sendAction();
    sendAction();
}

void Matrix::renewRows(int rows, int columns) {
    rows_ = std::max(rows, 0);
    columns_ = std::max(columns, 0);
    cells_.clear();
    for (int i = 0; i < rows_ * columns_; ++i) {
        auto cell = std::make_unique<Button>(Rect{}, std::string(), cellType_);
        cell->setTag(i);
        cells_.push_back(std::move(cell));
    }
    selRow_ = selColumn_ = -1;
    setNeedsDisplay();
}

double Matrix::doubleValue() const {
    Button* cell = selectedCell();
    return cell ? cell->tag() : -1;
}

std::string Matrix::stringValue() const {
    Button* cell = selectedCell();
    return cell ? cell->title() : std::string();
}

// ---- Stepper ---------------------------------------------------------------------------

Stepper::Stepper(Rect frame, double minValue, double maxValue, double increment)
    : Control(frame), min_(minValue), max_(maxValue), increment_(increment) {
    setDoubleValue(minValue);
}

double Stepper::constrain(double value) const { return clampToRange(value, min_, max_); }

void Stepper::step(double delta) {
    if (!isEnabled()) return;
    double v = value_ + delta;
    if (wraps_) {
        if (v > max_)
            v = min_;
        else if (v < min_)
            v = max_;
    }
    setDoubleValue(v);
    sendAction();
}

void Stepper::clickUp() { step(increment_); }
void Stepper::clickDown() { step(-increment_); }

// ---- LevelIndicator, ProgressIndicator -------------------------------------------------

LevelIndicator::LevelIndicator(Rect frame, double minValue, double maxValue, LevelIndicatorStyle style)
    : Control(frame), min_(minValue), max_(maxValue), style_(style) {
    setDoubleValue(minValue);
}

double LevelIndicator::constrain(double value) const { return clampToRange(value, min_, max_); }

ProgressIndicator::ProgressIndicator(Rect frame, double minValue, double maxValue)
    : Control(frame), min_(minValue), max_(maxValue) {
    setDoubleValue(minValue);
}

double ProgressIndicator::constrain(double value) const { return clampToRange(value, min_, max_); }

// ---- TabView ---------------------------------------------------------------------------

View* TabView::addTabViewItem(std::string identifier, std::string label) {
    Rect page = bounds();
    View* view = addSubview(std::make_unique<View>(page));
    view->setHidden(true);
    items_.push_back(TabViewItem{std::move(identifier), std::move(label), view});
    if (selected_ < 0) selectTabViewItemAtIndex(0);
    return view;
}

const TabViewItem* TabView::tabViewItemAtIndex(int index) const {
    return index >= 0 && index < numberOfTabViewItems() ? &items_[static_cast<size_t>(index)] : nullptr;
}

int TabView::indexOfTabViewItemWithIdentifier(std::string_view identifier) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].identifier == identifier) return static_cast<int>(i);
    return -1;
}

View* TabView::pageAtIndex(int index) const {
    const TabViewItem* item = tabViewItemAtIndex(index);
    return item ? item->view : nullptr;
}

void TabView::selectTabViewItemAtIndex(int index) {
    if (!tabViewItemAtIndex(index) || index == selected_) return;
    if (willSelect) willSelect(*this, index);
    for (size_t i = 0; i < items_.size(); ++i) items_[i].view->setHidden(static_cast<int>(i) != index);
    selected_ = index;
    setNeedsDisplay();
    if (didSelect) didSelect(*this, index);
}

void TabView::selectTabViewItemWithIdentifier(std::string_view identifier) {
    selectTabViewItemAtIndex(indexOfTabViewItemWithIdentifier(identifier));
}

void TabView::clickTabAtIndex(int index) {
    if (!tabViewItemAtIndex(index)) return;
    if (shouldSelect && !shouldSelect(*this, index)) return;
    selectTabViewItemAtIndex(index);
}

// ---- TableView -------------------------------------------------------------------------

TableColumn& TableView::addTableColumn(std::string identifier, std::string title, double width,
                                       bool editable) {
    columns_.push_back(TableColumn{std::move(identifier), std::move(title), width, editable});
    return columns_.back();
}

int TableView::columnWithIdentifier(std::string_view identifier) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].identifier == identifier) return static_cast<int>(i);
    return -1;
}

int TableView::numberOfRows() const {
    return numberOfRowsInTableView ? std::max(0, numberOfRowsInTableView()) : 0;
}

std::string TableView::textAt(int column, int row) const {
    if (column < 0 || column >= static_cast<int>(columns_.size()) || row < 0 || row >= numberOfRows() ||
        !objectValueForTableColumn)
        return {};
    return objectValueForTableColumn(columns_[static_cast<size_t>(column)], row);
}

void TableView::reloadData() {
    int rows = numberOfRows();
    size_t before = selected_.size();
    selected_.erase(selected_.lower_bound(rows), selected_.end());
    setNeedsDisplay();
    if (selected_.size() != before) selectionChanged();
}

void TableView::selectRow(int row, bool extend) {
    if (row < 0 || row >= numberOfRows()) return;
    if (!extend) selectedColumn_ = -1;
    std::set<int> next;
    if (extend && multiple_) next = selected_;
    next.insert(row);
    if (next == selected_) return;
    selected_ = std::move(next);
    selectionChanged();
}

void TableView::deselectAll() {
    if (selected_.empty() || !allowsEmpty_) return;
    selected_.clear();
    selectionChanged();
}

void TableView::selectionChanged() {
    setNeedsDisplay();
    if (selectionDidChange) selectionDidChange(*this);
}

void TableView::clickRow(int row, int column) {
    if (!isEnabled()) return;
    clickedRow_ = (row >= 0 && row < numberOfRows()) ? row : -1;
    clickedColumn_ = (column >= 0 && column < static_cast<int>(columns_.size())) ? column : -1;
    if (clickedRow_ >= 0)
        selectRow(clickedRow_);
    else
        deselectAll();
    sendAction();
}

void TableView::clickHeader(int column) {
    if (!isEnabled() || column < 0 || column >= static_cast<int>(columns_.size())) return;
    if (columnSelection_) {
        selectedColumn_ = column;
        setNeedsDisplay();
    }
    if (didClickTableColumn) didClickTableColumn(*this, columns_[static_cast<size_t>(column)]);
}

void TableView::doubleClickRow(int row, int column) {
    clickRow(row, column);
    if (isEnabled() && doubleAction) {
        Action a = doubleAction;
        a(this);
    }
}

void TableView::userEdit(int column, int row, std::string_view value) {
    if (!isEnabled() || column < 0 || column >= static_cast<int>(columns_.size()) || row < 0 ||
        row >= numberOfRows())
        return;
    const TableColumn& col = columns_[static_cast<size_t>(column)];
    if (!col.editable || !setObjectValue) return;
    setObjectValue(value, col, row);
    setNeedsDisplay();
}

// ---- ColorWell -------------------------------------------------------------------------

void ColorWell::userPick(Color c) {
    if (!isEnabled()) return;
    color_ = c;
    setNeedsDisplay();
    sendAction();
}

// ---- ScrollView ------------------------------------------------------------------------

View* ScrollView::setDocumentView(std::unique_ptr<View> document) {
    while (!subviews().empty()) subviews().front()->removeFromSuperview();
    View* raw = addSubview(std::move(document));
    fromTop_ = true;
    place();
    return raw;
}

void RulerView::moveRulerlineFromLocation(double from, double to) {
    auto it = std::find(lines_.begin(), lines_.end(), from);
    if (from != -1.0 && it != lines_.end()) lines_.erase(it);
    if (to != -1.0) lines_.push_back(to);
}

void ScrollView::setHasHorizontalRuler(bool flag) {
    if (flag && !horizontalRuler_)
        horizontalRuler_ = std::make_unique<RulerView>(RulerView::Orientation::Horizontal);
    if (!flag) horizontalRuler_.reset();
    place();
}

void ScrollView::setHasVerticalRuler(bool flag) {
    if (flag && !verticalRuler_)
        verticalRuler_ = std::make_unique<RulerView>(RulerView::Orientation::Vertical);
    if (!flag) verticalRuler_.reset();
    place();
}

void ScrollView::setRulersVisible(bool flag) {
    rulersVisible_ = flag;
    place();
}

double ScrollView::horizontalRulerThickness() const {
    return rulersVisible_ && horizontalRuler_ ? horizontalRuler_->requiredThickness() : 0;
}

double ScrollView::verticalRulerThickness() const {
    return rulersVisible_ && verticalRuler_ ? verticalRuler_->requiredThickness() : 0;
}

Size ScrollView::ownSize() const {
    return {frame().size.width - verticalRulerThickness(), frame().size.height - horizontalRulerThickness()};
}

bool ScrollView::hasVerticalScroller() const {
    const View* d = documentView();
    if (!d) return false;
    const Size doc = d->frame().size, own = ownSize();
    if (doc.height > own.height) return true;
    // A horizontal scroller can take the room that made the document fit.
    return doc.width > own.width && doc.height > own.height - kScrollerWidth;
}

bool ScrollView::hasHorizontalScroller() const {
    const View* d = documentView();
    if (!d) return false;
    const Size doc = d->frame().size, own = ownSize();
    if (doc.width > own.width) return true;
    return doc.height > own.height && doc.width > own.width - kScrollerWidth;
}

Rect ScrollView::contentRect() const {
    const Size own = ownSize();
    const double w = own.width - (hasVerticalScroller() ? kScrollerWidth : 0);
    const double h = own.height - (hasHorizontalScroller() ? kScrollerWidth : 0);
    const double bottom = hasHorizontalScroller() ? kScrollerWidth : 0;
    return {{verticalRulerThickness(), bottom}, {std::max(0.0, w), std::max(0.0, h)}};
}

Rect ScrollView::documentVisibleRect() const {
    const Rect content = contentRect();
    return {visible_, content.size};
}

void ScrollView::scrollToPoint(Point p) {
    fromTop_ = false;
    visible_ = p;
    place();
}

void ScrollView::scrollByLines(double dx, double dy) {
    scrollToPoint({visible_.x + 20 * dx, visible_.y + 20 * dy});
}

void ScrollView::frameChanged() { place(); }

void ScrollView::place() {
    View* d = documentView();
    if (!d) return;
    const Rect content = contentRect();
    const Size doc = d->frame().size;
    const double maxX = std::max(0.0, doc.width - content.size.width);
    const double maxY = std::max(0.0, doc.height - content.size.height);
    if (fromTop_) visible_ = {0, maxY};
    visible_.x = std::clamp(visible_.x, 0.0, maxX);
    visible_.y = std::clamp(visible_.y, 0.0, maxY);
    // A short document hangs from the top of the content.
    const double slack = std::max(0.0, content.size.height - doc.height);
    d->setFrameOrigin({content.origin.x - visible_.x, content.origin.y + slack - visible_.y});
    setNeedsDisplay();
}

// ---- SplitView -------------------------------------------------------------------------

void SplitView::adjustSubviews() {
    const size_t panes = subviews().size();
    if (panes == 0) return;
    const double room = std::max(0.0, length() - dividerThickness() * static_cast<double>(panes - 1));
    double used = 0;
    for (size_t i = 0; i < extents_.size() && i < panes; ++i) used += extents_[i];
    // New panes share the room evenly; a changed frame scales every pane alike.
    if (extents_.size() != panes || used <= 0)
        extents_.assign(panes, room / static_cast<double>(panes));
    else if (used != room)
        for (double& e : extents_) e *= room / used;
    double at = 0;  // from the top (left)
    for (size_t i = 0; i < panes; ++i) {
        View& pane = *subviews()[i];
        const double e = extents_[i];
        if (vertical_)
            pane.setFrame({{at, 0}, {e, frame().size.height}});
        else
            pane.setFrame({{0, frame().size.height - at - e}, {frame().size.width, e}});
        at += e + dividerThickness();
    }
}

void SplitView::setPosition(double position, int dividerIndex) {
    adjustSubviews();
    if (dividerIndex < 0 || static_cast<size_t>(dividerIndex) + 1 >= extents_.size()) return;
    const size_t i = static_cast<size_t>(dividerIndex);
    double before = 0;
    for (size_t k = 0; k < i; ++k) before += extents_[k] + dividerThickness();
    const double pair = extents_[i] + extents_[i + 1];
    const double first = std::clamp(position - before, 0.0, pair);
    extents_[i] = first;
    extents_[i + 1] = pair - first;
    adjustSubviews();
}

double SplitView::positionOfDivider(int dividerIndex) const {
    double at = 0;
    for (int k = 0; k <= dividerIndex && static_cast<size_t>(k) < extents_.size(); ++k) {
        at += extents_[static_cast<size_t>(k)];
        if (k < dividerIndex) at += dividerThickness();
    }
    return at;
}

}  // namespace platform
