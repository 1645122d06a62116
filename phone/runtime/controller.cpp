#include "phone/runtime/controller.h"

#include <algorithm>
#include <iterator>

#include "phone/runtime/window.h"

namespace phone {

// ---- BarButtonItem --------------------------------------------------------------------------

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, std::function<void(BarButtonItem&)> action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

namespace {
// The system items in the phone's numbering.
constexpr BarButtonSystemItem kSystemItems[] = {
    BarButtonSystemItem::Done,      BarButtonSystemItem::Cancel,   BarButtonSystemItem::Edit,
    BarButtonSystemItem::Save,      BarButtonSystemItem::Add,      BarButtonSystemItem::FlexibleSpace,
    BarButtonSystemItem::FixedSpace, BarButtonSystemItem::Compose, BarButtonSystemItem::Reply,
    BarButtonSystemItem::Action,    BarButtonSystemItem::Organize, BarButtonSystemItem::Bookmarks,
    BarButtonSystemItem::Search,    BarButtonSystemItem::Refresh,  BarButtonSystemItem::Stop,
    BarButtonSystemItem::Camera,    BarButtonSystemItem::Trash,    BarButtonSystemItem::Play,
    BarButtonSystemItem::Pause,     BarButtonSystemItem::Rewind,   BarButtonSystemItem::FastForward,
};
static_assert(std::size(kSystemItems) == 21);
}  // namespace

BarButtonSystemItem barButtonSystemItemForNumber(int number) {
    if (number < 0 || number >= static_cast<int>(std::size(kSystemItems))) return BarButtonSystemItem::None;
    return kSystemItems[number];
}

int numberOfBarButtonSystemItem(BarButtonSystemItem item) {
    for (size_t i = 0; i < std::size(kSystemItems); ++i)
        if (kSystemItems[i] == item) return static_cast<int>(i);
    return -1;
}

BarButtonItem::BarButtonItem(BarButtonSystemItem item, std::function<void(BarButtonItem&)> action)
    : style_(BarButtonItemStyle::Bordered), system_(item), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(Image image, BarButtonItemStyle style, std::function<void(BarButtonItem&)> action)
    : style_(style), image_(std::move(image)), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

std::string BarButtonItem::title() const {
    if (!title_.empty()) return title_;
    switch (system_) {
        case BarButtonSystemItem::Done: return "Done";
        case BarButtonSystemItem::Cancel: return "Cancel";
        case BarButtonSystemItem::Edit: return "Edit";
        case BarButtonSystemItem::Save: return "Save";
        case BarButtonSystemItem::Add: return "+";
        case BarButtonSystemItem::Refresh: return "\u21bb";
        case BarButtonSystemItem::Stop: return "\u2715";
        case BarButtonSystemItem::Compose: return "\u270e";
        case BarButtonSystemItem::Reply: return "\u21a9";
        case BarButtonSystemItem::Action: return "\u21d7";
        case BarButtonSystemItem::Organize: return "\u25a4";
        case BarButtonSystemItem::Bookmarks: return "\u2630";
        case BarButtonSystemItem::Search: return "\u2315";
        case BarButtonSystemItem::Camera: return "\u25c9";
        case BarButtonSystemItem::Trash: return "\u2672";
        case BarButtonSystemItem::Play: return "\u25b6";
        case BarButtonSystemItem::Pause: return "\u275a\u275a";
        case BarButtonSystemItem::Rewind: return "\u25c0\u25c0";
        case BarButtonSystemItem::FastForward: return "\u25b6\u25b6";
        default: return {};
    }
}

void BarButtonItem::tap() {
    if (enabled_ && action_) action_(*this);
}

// ---- ViewController -------------------------------------------------------------------------

ViewController::~ViewController() = default;

View* ViewController::view() { return viewShared().get(); }

std::shared_ptr<View> ViewController::viewShared() {
    if (!view_) {
        loadView();
        if (!view_) view_ = make<View>(Screen::main().applicationFrame());
        viewDidLoad();
    }
    return view_;
}

void ViewController::setEditing(bool editing, bool) {
    editing_ = editing;
    if (editButtonItem_) {
        editButtonItem_->setTitle(editing ? "Done" : "Edit");
        editButtonItem_->setStyle(editing ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered);
    }
}

std::shared_ptr<BarButtonItem> ViewController::editButtonItem() {
    if (!editButtonItem_)
        // The item belongs to this controller, which outlives every bar showing it.
        editButtonItem_ = std::make_shared<BarButtonItem>(
            editing_ ? "Done" : "Edit", editing_ ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered,
            [this](BarButtonItem&) { setEditing(!editing_, true); });
    return editButtonItem_;
}

void ViewController::loadView() {
    auto v = make<View>(Screen::main().applicationFrame());
    v->setBackgroundColor(Color::white());
    view_ = v;
}

// ---- TableViewController --------------------------------------------------------------------

void TableViewController::loadView() {
    auto table = make<TableView>(Screen::main().applicationFrame(), style_);
    table->setDataSource(this);
    table->setDelegate(this);
    setView(table);
}

TableView* TableViewController::tableView() { return dynamic_cast<TableView*>(view()); }

void TableViewController::viewWillAppear(bool) {
    if (TableView* t = tableView()) t->reloadData();
}

// ---- NavigationBar --------------------------------------------------------------------------

namespace {
const Font kBarTitleFont = Font::boldSystemFontOfSize(20);
const Font kBarItemFont = Font::boldSystemFontOfSize(12);
}  // namespace

NavigationBar::NavigationBar(NavigationController& owner) : View({{0, 0}, {320, 44}}), owner_(owner) {}

std::string NavigationBar::titleText() const {
    ViewController* top = owner_.topViewController();
    return top ? top->navigationItem().title : std::string();
}

std::string NavigationBar::backTitle() const {
    const auto& stack = owner_.stack_;
    if (stack.size() < 2) return {};
    ViewController* top = stack.back().get();
    if (top->navigationItem().hidesBackButton || top->navigationItem().leftBarButtonItem) return {};
    ViewController* below = stack[stack.size() - 2].get();
    if (below->navigationItem().backBarButtonItem) return below->navigationItem().backBarButtonItem->title();
    return below->navigationItem().title.empty() ? "Back" : below->navigationItem().title;
}

Rect NavigationBar::itemFrame(const std::string& title, bool right) const {
    if (title.empty()) return {};
    const double w = std::clamp(textSize(title, kBarItemFont).width + 20, 50.0, 110.0);
    const double x = right ? frame().size.width - 5 - w : 5;
    return {{x, 7}, {w, 30}};
}

Rect NavigationBar::backItemFrame() const { return itemFrame(backTitle(), false); }

Rect NavigationBar::leftItemFrame() const {
    ViewController* top = owner_.topViewController();
    if (!top || !top->navigationItem().leftBarButtonItem) return {};
    return itemFrame(top->navigationItem().leftBarButtonItem->title(), false);
}

Rect NavigationBar::rightItemFrame() const {
    ViewController* top = owner_.topViewController();
    if (!top || !top->navigationItem().rightBarButtonItem) return {};
    return itemFrame(top->navigationItem().rightBarButtonItem->title(), true);
}

void NavigationBar::drawRect(Canvas2D& canvas, Rect b) {
    Color top, bottom;
    if (style_ == BarStyle::Default) {
        top = hasTint_ ? tint_ : Color{0.69, 0.74, 0.80, 1};
        bottom = hasTint_ ? Color{tint_.red * 0.8, tint_.green * 0.8, tint_.blue * 0.8, 1} : Color{0.43, 0.52, 0.64, 1};
    } else {
        top = {0.25, 0.25, 0.25, isTranslucent() ? 0.6 : 1};
        bottom = {0.02, 0.02, 0.02, isTranslucent() ? 0.6 : 1};
    }
    // Two halves stand in for the phone's gradient.
    canvas.setFillColor(top);
    canvas.fillRect({{0, 0}, {b.size.width, b.size.height / 2}});
    canvas.setFillColor(bottom);
    canvas.fillRect({{0, b.size.height / 2}, {b.size.width, b.size.height / 2}});
    const Color itemColor = style_ == BarStyle::Default ? bottom : Color{0.15, 0.15, 0.15, 1};
    auto drawItem = [&](const Rect& r, const std::string& title, bool back) {
        if (r.isEmpty()) return;
        canvas.setFillColor(itemColor);
        canvas.setStrokeColor({0, 0, 0, 0.5});
        canvas.setLineWidth(1);
        canvas.beginPath();
        if (back) {
            // The back item points left.
            canvas.moveTo(r.minX(), r.midY());
            canvas.lineTo(r.minX() + 12, r.minY());
            canvas.lineTo(r.maxX(), r.minY());
            canvas.lineTo(r.maxX(), r.maxY());
            canvas.lineTo(r.minX() + 12, r.maxY());
            canvas.closePath();
        } else {
            canvas.addRoundedRect(r, 5);
        }
        canvas.fillPath();
        canvas.beginPath();
        if (back) {
            canvas.moveTo(r.minX(), r.midY());
            canvas.lineTo(r.minX() + 12, r.minY());
            canvas.lineTo(r.maxX(), r.minY());
            canvas.lineTo(r.maxX(), r.maxY());
            canvas.lineTo(r.minX() + 12, r.maxY());
            canvas.closePath();
        } else {
            canvas.addRoundedRect(r, 5);
        }
        canvas.strokePath();
        const Rect textRect = back ? Rect{{r.minX() + 8, r.minY()}, {r.size.width - 8, r.size.height}} : r;
        drawTextInRect(canvas, truncateTail(title, kBarItemFont, textRect.size.width - 8), kBarItemFont,
                       Color::white(), textRect, TextAlignment::Center);
    };
    ViewController* topVC = owner_.topViewController();
    const Rect back = backItemFrame(), left = leftItemFrame(), right = rightItemFrame();
    drawItem(back, backTitle(), true);
    if (topVC && topVC->navigationItem().leftBarButtonItem)
        drawItem(left, topVC->navigationItem().leftBarButtonItem->title(), false);
    if (topVC && topVC->navigationItem().rightBarButtonItem)
        drawItem(right, topVC->navigationItem().rightBarButtonItem->title(), false);
    const double leftEdge = std::max({back.isEmpty() ? 0.0 : back.maxX(), left.isEmpty() ? 0.0 : left.maxX()}) + 6;
    const double rightEdge = (right.isEmpty() ? b.size.width : right.minX()) - 6;
    const double room = std::min(b.size.width / 2 - leftEdge, rightEdge - b.size.width / 2) * 2;
    const std::string title = truncateTail(titleText(), kBarTitleFont, std::max(room, 40.0));
    drawTextInRect(canvas, title, kBarTitleFont, Color::white(), {{0, 0}, b.size}, TextAlignment::Center);
}

void NavigationBar::touchesEnded(const Touch& t) {
    const Point p = t.locationInView(this);
    ViewController* top = owner_.topViewController();
    if (!top) return;
    if (backItemFrame().contains(p)) {
        owner_.popViewControllerAnimated(true);
    } else if (leftItemFrame().contains(p)) {
        std::shared_ptr<BarButtonItem> item = top->navigationItem().leftBarButtonItem;
        item->tap();
    } else if (rightItemFrame().contains(p)) {
        std::shared_ptr<BarButtonItem> item = top->navigationItem().rightBarButtonItem;
        item->tap();
    }
}

// ---- NavigationController -------------------------------------------------------------------

// The navigation controller's view: the bar over the top controller's view, laid out each
// time it changes size or the stack changes.
class NavigationController::Container : public View {
  public:
    Container(NavigationController& owner, Rect frame) : View(frame), owner_(owner) {}
    void layoutSubviews() override { owner_.layoutContent(); }
    // Entering a window shows the top controller, as adding the view to a window does on
    // the phone.
    void didMoveToWindow() override {
        if (!window()) return;
        setNeedsLayout();
        owner_.viewWillAppear(false);
        owner_.viewDidAppear(false);
    }

  private:
    NavigationController& owner_;
};

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root) {
        root->navigationController_ = this;
        stack_.push_back(std::move(root));
    }
}

NavigationController::~NavigationController() {
    for (auto& c : stack_) c->navigationController_ = nullptr;
}

void NavigationController::loadView() {
    auto container = make<Container>(*this, Screen::main().applicationFrame());
    container->setBackgroundColor(Color::black());
    bar_ = make<NavigationBar>(*this);
    container->addSubview(bar_);
    setView(container);
    if (ViewController* top = topViewController()) container->insertSubviewAtIndex(top->viewShared(), 0);
    container->setNeedsLayout();
}

void NavigationController::layoutContent() {
    View* container = view();
    const Rect b = container->bounds();
    // Below the status bar when the container reaches up under it.
    double top = 0;
    if (!Screen::main().statusBarHidden() && container->window()) {
        const double y = container->convertToScreen({0, 0}).y;
        if (y < Screen::kStatusBarHeight) top = Screen::kStatusBarHeight - y;
    }
    bar_->setHidden(barHidden_);
    bar_->setFrame({{0, top}, {b.size.width, kBarHeight}});
    const double contentTop = barHidden_ || bar_->isTranslucent() ? top : top + kBarHeight;
    if (ViewController* vc = topViewController())
        vc->view()->setFrame({{0, contentTop}, {b.size.width, b.size.height - contentTop}});
}

void NavigationController::showTop(ViewController* old, bool animated, bool) {
    ViewController* top = topViewController();
    if (!isViewLoaded()) return;
    View* container = view();
    if (old && old != top && old->isViewLoaded()) {
        old->viewWillDisappear(animated);
        old->view()->removeFromSuperview();
        old->viewDidDisappear(animated);
    }
    if (top && (old != top || !top->view()->superview())) {
        top->viewWillAppear(animated);
        container->insertSubviewAtIndex(top->viewShared(), 0);
        layoutContent();
        top->viewDidAppear(animated);
    }
    layoutContent();
    if (top && didShowViewController) didShowViewController(*top);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller) return;
    // A controller already on the stack is not pushed twice.
    if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    ViewController* old = topViewController();
    controller->navigationController_ = this;
    stack_.push_back(std::move(controller));
    showTop(old, animated, true);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    if (stack_.size() < 2) return nullptr;
    std::shared_ptr<ViewController> old = stack_.back();
    stack_.pop_back();
    showTop(old.get(), animated, false);
    old->navigationController_ = nullptr;
    return old;
}

void NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.size() < 2) return;
    std::shared_ptr<ViewController> old = stack_.back();
    for (size_t i = 1; i < stack_.size(); ++i) stack_[i]->navigationController_ = nullptr;
    stack_.resize(1);
    showTop(old.get(), animated, false);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
    std::shared_ptr<ViewController> old = stack_.empty() ? nullptr : stack_.back();
    for (auto& c : stack_) c->navigationController_ = nullptr;
    stack_ = std::move(controllers);
    for (auto& c : stack_) c->navigationController_ = this;
    showTop(old.get(), false, false);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    if (isViewLoaded()) layoutContent();
}

void NavigationController::viewWillAppear(bool animated) {
    if (ViewController* top = topViewController()) top->viewWillAppear(animated);
}

void NavigationController::viewDidAppear(bool animated) {
    if (ViewController* top = topViewController()) top->viewDidAppear(animated);
}

}  // namespace phone
