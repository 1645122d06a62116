#include "phone/screens/MetronomeViewX.h"

#include "phone/runtime/text.h"
#include "phone/runtime/user_defaults.h"
#include "phone/runtime/window.h"

namespace pulvane {

namespace {

constexpr const char* kCellIdentifier = "PreferencesCellIdentifier";
// The program's display name, the preferences bar's title.
constexpr const char* kBundleDisplayName = "Pulvane";

// The root's container: the pendulum is built for 460 points and stands on the container's
// bottom edge, so its label, info button and foot stay on the screen under a navigation bar;
// the preferences side fills the container.
class RootView : public phone::View {
  public:
    explicit RootView(phone::Rect frame) : View(frame) { setClipsToBounds(true); }
    void layoutSubviews() override {
        const phone::Rect b = bounds();
        for (const auto& child : subviews()) {
            if (dynamic_cast<MetronomeView*>(child.get()))
                child->setFrame({{0, b.size.height - MetronomeView::kDesignHeight},
                                 {b.size.width, MetronomeView::kDesignHeight}});
            else
                child->setFrame(b);
        }
    }
};

// The preferences side's bar: black, the title in the middle, the "Done" item on the right.
class FlipsideBar : public phone::View {
  public:
    FlipsideBar(phone::Rect frame, std::string title, std::shared_ptr<phone::BarButtonItem> done)
        : View(frame), title_(std::move(title)), done_(std::move(done)) {
        setBackgroundColor({0.08, 0.08, 0.08, 1});
        auto button = phone::make<phone::Button>(phone::ButtonType::RoundedRect,
                                                  phone::CGRectMake(frame.size.width - 62, 7, 54, 30));
        button->setTitle(done_->title());
        button->setFont(phone::Font::boldSystemFontOfSize(13));
        button->addTarget([item = done_](phone::Control*) { item->tap(); }, phone::ControlEventTouchUpInside);
        addSubview(button);
    }
    void drawRect(phone::Canvas2D& canvas, phone::Rect b) override {
        phone::drawTextInRect(canvas, title_, phone::Font::boldSystemFontOfSize(20), phone::Color::white(),
                              phone::CGRectMake(70, 0, b.size.width - 140, b.size.height),
                              phone::TextAlignment::Center);
    }
    std::string labelText() const override { return title_; }

  private:
    std::string title_;
    std::shared_ptr<phone::BarButtonItem> done_;
};

}  // namespace

// ---- MetronomeViewX ---------------------------------------------------------------------------

MetronomeViewX::MetronomeViewX() {
    setTitle(phone::NSLocalizedString("Metronome"));
    phone::UserDefaults::standardUserDefaults().registerDefaults({{kTimeSignatureKey, 4}});
}

MetronomeViewX::~MetronomeViewX() = default;

void MetronomeViewX::loadView() {
    timeSignatures_ = {"2/4", "3/4", "4/4"};
    rootViewController_ = std::make_shared<RootViewController>(this);
    setView(rootViewController_->viewShared());
    const int stored = phone::UserDefaults::standardUserDefaults().integerForKey(kTimeSignatureKey);
    // Anything else stays unset: no row is checked until one is chosen.
    if (stored >= 2 && stored <= 4) setTimeSignature(stored);
}

void MetronomeViewX::viewWillAppear(bool) {
    if (navigationController()) navigationController()->navigationBar()->setBarStyle(phone::BarStyle::Black);
}

void MetronomeViewX::viewWillDisappear(bool) {
    // A running metronome goes on sounding.
    phone::UserDefaults::standardUserDefaults().setInteger(timeSignature_, kTimeSignatureKey);
    if (navigationController()) navigationController()->navigationBar()->setBarStyle(phone::BarStyle::Default);
}

MetronomeView* MetronomeViewX::metronomeView() {
    view();
    MetronomeViewController* side = rootViewController_ ? rootViewController_->metronomeViewController() : nullptr;
    return side ? side->metronomeView() : nullptr;
}

void MetronomeViewX::setTimeSignature(int value) {
    timeSignature_ = value;
    if (MetronomeView* pendulum = metronomeView()) pendulum->updateAnimation();
}

int MetronomeViewX::tableView_numberOfRowsInSection(phone::TableView&, int) {
    return static_cast<int>(timeSignatures_.size());
}

std::string MetronomeViewX::tableView_titleForHeaderInSection(phone::TableView&, int) {
    return phone::NSLocalizedString("Time Signature");
}

std::shared_ptr<phone::TableViewCell> MetronomeViewX::tableView_cellForRowAtIndexPath(phone::TableView& table,
                                                                                      phone::IndexPath path) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = phone::make<phone::TableViewCell>(phone::TableViewCellStyle::Default, kCellIdentifier);
    if (path.row >= 0 && path.row < static_cast<int>(timeSignatures_.size()))
        cell->textLabel()->setText(timeSignatures_[static_cast<size_t>(path.row)]);
    cell->setAccessoryType(tableView_accessoryTypeForRowWithIndexPath(table, path));
    return cell;
}

phone::TableViewCellAccessoryType MetronomeViewX::tableView_accessoryTypeForRowWithIndexPath(phone::TableView&,
                                                                                           phone::IndexPath path) {
    return path.section == 0 && path.row == timeSignature_ - 2 ? phone::TableViewCellAccessoryType::Checkmark
                                                              : phone::TableViewCellAccessoryType::None;
}

void MetronomeViewX::tableView_didSelectRowAtIndexPath(phone::TableView& table, phone::IndexPath path) {
    if (phone::TableViewCell* old = table.cellForRowAtIndexPath({0, timeSignature_ - 2}))
        old->setAccessoryType(phone::TableViewCellAccessoryType::None);
    if (phone::TableViewCell* chosen = table.cellForRowAtIndexPath(path))
        chosen->setAccessoryType(phone::TableViewCellAccessoryType::Checkmark);
    table.deselectRowAtIndexPath(path, true);
    setTimeSignature(path.row == 0 ? 2 : path.row == 1 ? 3 : 4);
}

// ---- RootViewController -----------------------------------------------------------------------

RootViewController::~RootViewController() {
    if (metronomeViewController_) metronomeViewController_->rootViewController = nullptr;
    if (preferencesViewController_) preferencesViewController_->rootViewController = nullptr;
}

void RootViewController::loadView() { setView(phone::make<RootView>(phone::Screen::main().applicationFrame())); }

void RootViewController::viewDidLoad() {
    metronomeViewController_ = std::make_shared<MetronomeViewController>();
    metronomeViewController_->rootViewController = this;
    view()->addSubview(metronomeViewController_->viewShared());
    view()->setNeedsLayout();
}

void RootViewController::loadFlipsideViewController() {
    preferencesViewController_ = std::make_shared<PreferencesViewController>();
    preferencesViewController_->rootViewController = this;
}

bool RootViewController::metronomeSideShowing() const {
    return metronomeViewController_ && metronomeViewController_->isViewLoaded() &&
           metronomeViewController_->view()->superview() != nullptr;
}

void RootViewController::toggleView(phone::ViewController*) {
    if (!preferencesViewController_) loadFlipsideViewController();
    const bool toPreferences = metronomeSideShowing();
    phone::ViewController* incoming = toPreferences ? static_cast<phone::ViewController*>(preferencesViewController_.get())
                                                    : metronomeViewController_.get();
    phone::ViewController* outgoing = toPreferences ? static_cast<phone::ViewController*>(metronomeViewController_.get())
                                                    : preferencesViewController_.get();
    flips_.push_back({toPreferences, 1.0});
    incoming->viewWillAppear(true);
    outgoing->viewWillDisappear(true);
    outgoing->view()->removeFromSuperview();
    view()->addSubview(incoming->viewShared());
    view()->setNeedsLayout();
    outgoing->viewDidDisappear(true);
    incoming->viewDidAppear(true);
}

// ---- The two sides ----------------------------------------------------------------------------

MetronomeViewController::~MetronomeViewController() {
    if (isViewLoaded()) metronomeView()->setMetronomeViewController(nullptr);
}

void MetronomeViewController::loadView() {
    auto pendulum = phone::make<MetronomeView>();
    pendulum->setMetronomeViewController(this);
    setView(pendulum);
}

MetronomeView* MetronomeViewController::metronomeView() { return static_cast<MetronomeView*>(view()); }

void MetronomeViewController::toggleView() {
    if (rootViewController) rootViewController->toggleView(this);
}

PreferencesView::PreferencesView(phone::Rect frame, phone::TableViewDataSource* dataSource,
                                 phone::TableViewDelegate* delegate)
    : View(frame), dataSource_(dataSource), delegate_(delegate) {
    setupSubviews();
}

void PreferencesView::setupSubviews() {
    setOpaque(true);
    // The flip side's own dark background.
    setBackgroundColor({0.16, 0.17, 0.20, 1});
    addTimeSignatureTable();
    tableView_->reloadData();
}

void PreferencesView::addTimeSignatureTable() {
    const phone::Rect b = bounds();
    tableView_ = phone::make<phone::TableView>(phone::CGRectMake(0, 44, b.size.width, b.size.height),
                                               phone::TableViewStyle::Grouped);
    tableView_->setSeparatorStyle(phone::TableViewCellSeparatorStyle::SingleLine);
    tableView_->setDataSource(dataSource_);
    tableView_->setDelegate(delegate_);
    addSubview(tableView_);
}

void PreferencesView::layoutSubviews() {
    // The table follows the view's width and height.
    const phone::Rect b = bounds();
    tableView_->setFrame(phone::CGRectMake(0, 44, b.size.width, b.size.height));
}

PreferencesViewController::PreferencesViewController() { setTitle(phone::NSLocalizedString("Metronome")); }

void PreferencesViewController::loadView() {
    MetronomeViewX* owner = rootViewController ? rootViewController->owner() : nullptr;
    setView(phone::make<PreferencesView>(phone::Screen::main().applicationFrame(), owner, owner));
}

void PreferencesViewController::viewDidLoad() {
    done_ = std::make_shared<phone::BarButtonItem>(phone::BarButtonSystemItem::Done,
                                                   [this](phone::BarButtonItem&) { toggleView(); });
    bar_ = phone::make<FlipsideBar>(phone::CGRectMake(0, 0, 320, 44), kBundleDisplayName, done_);
    view()->addSubview(bar_);
}

PreferencesView* PreferencesViewController::preferencesView() { return static_cast<PreferencesView*>(view()); }

void PreferencesViewController::toggleView() {
    if (rootViewController) rootViewController->toggleView(this);
}

}  // namespace pulvane
