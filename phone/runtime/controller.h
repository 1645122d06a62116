#pragma once
// View controllers, the navigation bar and the one navigation controller. Main thread only.
//
// A controller makes its view on first use (loadView, then viewDidLoad) and hears when it
// appears and disappears. The navigation controller keeps a stack of controllers under a
// 44-point bar: the bar shows the top controller's title, its right (and left) items, and,
// below the root, a back item titled by the previous controller's back item or its title.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/runtime/controls.h"
#include "phone/runtime/table.h"
#include "phone/runtime/view.h"

namespace phone {

class NavigationController;

enum class BarButtonSystemItem {
    None, Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Refresh, Stop,
    Compose, Reply, Action, Organize, Bookmarks, Search, Camera, Trash, Play, Pause, Rewind, FastForward,
};
// The phone numbers its system items 0 ("Done") .. 20 ("FastForward"); None for others.
BarButtonSystemItem barButtonSystemItemForNumber(int number);
int numberOfBarButtonSystemItem(BarButtonSystemItem item);
enum class BarButtonItemStyle { Plain, Bordered, Done };

class BarButtonItem {
  public:
    BarButtonItem(std::string title, BarButtonItemStyle style, std::function<void(BarButtonItem&)> action = {});
    BarButtonItem(BarButtonSystemItem item, std::function<void(BarButtonItem&)> action = {});
    BarButtonItem(Image image, BarButtonItemStyle style, std::function<void(BarButtonItem&)> action = {});
    // An item that shows a view of its own (a label, a switch) in a toolbar.
    explicit BarButtonItem(std::shared_ptr<View> customView);
    // The title shown: the given one, or the system item's ("Cancel", "Done", a symbol for
    // the pictured ones).
    std::string title() const;
    void setTitle(std::string title) { title_ = std::move(title); }
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style) { style_ = style; }
    BarButtonSystemItem systemItem() const { return system_; }
    Image image() const { return image_; }
    View* customView() const { return customView_.get(); }
    const std::shared_ptr<View>& customViewShared() const { return customView_; }
    // A fixed space's width (0: the bar's own).
    double width() const { return width_; }
    void setWidth(double w) { width_ = w; }
    // Spaces take room in a toolbar and show nothing.
    bool isSpace() const {
        return system_ == BarButtonSystemItem::FlexibleSpace || system_ == BarButtonSystemItem::FixedSpace;
    }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag) { enabled_ = flag; }
    void setAction(std::function<void(BarButtonItem&)> action) { action_ = std::move(action); }
    // What a tap does: the action, when enabled.
    void tap();

  private:
    std::string title_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    BarButtonSystemItem system_ = BarButtonSystemItem::None;
    Image image_;
    std::shared_ptr<View> customView_;
    double width_ = 0;
    bool enabled_ = true;
    std::function<void(BarButtonItem&)> action_;
};

struct NavigationItem {
    std::string title;
    std::shared_ptr<BarButtonItem> backBarButtonItem;
    std::shared_ptr<BarButtonItem> leftBarButtonItem;
    std::shared_ptr<BarButtonItem> rightBarButtonItem;
    bool hidesBackButton = false;
};

enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class ViewController : public std::enable_shared_from_this<ViewController> {
  public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, made on first use.
    View* view();
    std::shared_ptr<View> viewShared();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view) { view_ = std::move(view); }

    const std::string& title() const { return navigationItem_.title; }
    // Sets the navigation item's title too, as on the phone.
    void setTitle(std::string title) { navigationItem_.title = std::move(title); }
    NavigationItem& navigationItem() { return navigationItem_; }
    NavigationController* navigationController() const { return navigationController_; }

    // Makes the view; the default is a plain view of the application frame's size.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) {
        return o == InterfaceOrientation::Portrait;
    }
    virtual void didReceiveMemoryWarning() {}

    // Editing mode: the Edit button turns it on and off; screens override setEditing to
    // follow it (and call this one).
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    // The bar item that toggles editing: "Edit", and "Done" while editing. Made once.
    std::shared_ptr<BarButtonItem> editButtonItem();

  private:
    friend class NavigationController;
    bool editing_ = false;
    std::shared_ptr<BarButtonItem> editButtonItem_;
    std::shared_ptr<View> view_;
    NavigationItem navigationItem_;
    NavigationController* navigationController_ = nullptr;
};

// A controller whose view is a table it serves as data source and delegate.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
  public:
    explicit TableViewController(TableViewStyle style = TableViewStyle::Plain) : style_(style) {}
    TableView* tableView();
    void loadView() override;
    // The table reloads whenever it is about to appear.
    void viewWillAppear(bool animated) override;
    int tableView_numberOfRowsInSection(TableView&, int) override { return 0; }
    std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView&, IndexPath) override { return nullptr; }

  private:
    TableViewStyle style_;
};

enum class BarStyle { Default, Black, BlackOpaque = Black, BlackTranslucent };

class NavigationBar : public View {
  public:
    explicit NavigationBar(NavigationController& owner);
    BarStyle barStyle() const { return style_; }
    void setBarStyle(BarStyle s) { style_ = s; }
    Color tintColor() const { return tint_; }
    void setTintColor(Color c) { tint_ = c; hasTint_ = true; }
    bool isTranslucent() const { return style_ == BarStyle::BlackTranslucent; }

    // What the bar shows now.
    std::string titleText() const;
    // The back item's title, or empty at the root.
    std::string backTitle() const;
    // Rectangles of the back item and the left and right items (empty when none shows).
    Rect backItemFrame() const;
    Rect leftItemFrame() const;
    Rect rightItemFrame() const;

    void drawRect(Canvas2D& canvas, Rect bounds) override;
    void touchesEnded(const Touch& t) override;
    void touchesBegan(const Touch&) override {}

  private:
    Rect itemFrame(const std::string& title, bool right) const;
    NavigationController& owner_;
    BarStyle style_ = BarStyle::Default;
    Color tint_{0.43, 0.52, 0.64, 1};
    bool hasTint_ = false;
};

class NavigationController : public ViewController {
  public:
    static constexpr double kBarHeight = 44;
    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated = true);
    // The controller taken off, or null at the root.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated = true);
    void popToRootViewControllerAnimated(bool animated = true);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    ViewController* visibleViewController() const { return topViewController(); }

    NavigationBar* navigationBar() const { return bar_.get(); }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // Runs after every push and pop (screens use the main menu's delegate for this).
    std::function<void(ViewController& shown)> didShowViewController;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

  private:
    friend class NavigationBar;
    class Container;
    void showTop(ViewController* old, bool animated, bool pushing);
    void layoutContent();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
};

}  // namespace phone
