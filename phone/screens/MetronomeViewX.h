#pragma once
// The metronome screen of the main menu: a root controller holding the two sides, the
// pendulum (MetronomeView) and, behind an info button, the time-signature list ("2/4", "3/4",
// "4/4") whose choice is kept in the user defaults under "MetronomeTimeSignatureKey". The
// metronome sends nothing over the link and keeps sounding while other screens show. Main
// thread only.
#include <memory>
#include <string>
#include <vector>

#include "phone/screens/MetronomeView.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/table.h"

namespace pulvane {

class RootViewController;
class MetronomeViewController;
class PreferencesViewController;

class MetronomeViewX : public phone::ViewController,
                       public phone::TableViewDataSource,
                       public phone::TableViewDelegate {
  public:
    static constexpr const char* kTimeSignatureKey = "MetronomeTimeSignatureKey";

    MetronomeViewX();
    ~MetronomeViewX() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Beats per bar (2..4; 0 until one is set); a change restarts a running metronome.
    void setTimeSignature(int value);
    int timeSignature() const { return timeSignature_; }
    const std::vector<std::string>& timeSignatures() const { return timeSignatures_; }
    RootViewController* rootViewController() const { return rootViewController_.get(); }
    // The pendulum (built with the view).
    MetronomeView* metronomeView();

    // The time-signature list.
    int numberOfSectionsInTableView(phone::TableView&) override { return 1; }
    int tableView_numberOfRowsInSection(phone::TableView&, int) override;
    std::string tableView_titleForHeaderInSection(phone::TableView&, int) override;
    std::shared_ptr<phone::TableViewCell> tableView_cellForRowAtIndexPath(phone::TableView& table,
                                                                          phone::IndexPath path) override;
    phone::TableViewCellAccessoryType tableView_accessoryTypeForRowWithIndexPath(phone::TableView& table,
                                                                               phone::IndexPath path);
    void tableView_didSelectRowAtIndexPath(phone::TableView& table, phone::IndexPath path) override;

  private:
    std::shared_ptr<RootViewController> rootViewController_;
    std::vector<std::string> timeSignatures_;
    int timeSignature_ = 0;
};

// Holds the two sides and turns between them.
class RootViewController : public phone::ViewController {
  public:
    explicit RootViewController(MetronomeViewX* owner) : owner_(owner) {}
    ~RootViewController() override;
    void loadView() override;
    void viewDidLoad() override;
    void loadFlipsideViewController();
    // Flips to the other side (the sender is the side asking).
    void toggleView(phone::ViewController* sender = nullptr);

    MetronomeViewX* owner() const { return owner_; }
    MetronomeViewController* metronomeViewController() const { return metronomeViewController_.get(); }
    PreferencesViewController* preferencesViewController() const { return preferencesViewController_.get(); }
    bool metronomeSideShowing() const;
    // Every flip as the transition would run it: towards the preferences (from the right) or
    // back (from the left), and its seconds.
    struct Flip {
        bool fromRight;
        double duration;
    };
    const std::vector<Flip>& flips() const { return flips_; }

  private:
    MetronomeViewX* owner_;
    std::shared_ptr<MetronomeViewController> metronomeViewController_;
    std::shared_ptr<PreferencesViewController> preferencesViewController_;
    std::vector<Flip> flips_;
};

class MetronomeViewController : public phone::ViewController {
  public:
    ~MetronomeViewController() override;
    void loadView() override;
    MetronomeView* metronomeView();
    void toggleView();
    RootViewController* rootViewController = nullptr;  // not owned
};

// The preferences side: a black bar with the program's name and "Done", over the list.
class PreferencesView : public phone::View {
  public:
    explicit PreferencesView(phone::Rect frame, phone::TableViewDataSource* dataSource,
                             phone::TableViewDelegate* delegate);
    void setupSubviews();
    void addTimeSignatureTable();
    phone::TableView* tableView() const { return tableView_.get(); }
    void layoutSubviews() override;

  private:
    phone::TableViewDataSource* dataSource_;
    phone::TableViewDelegate* delegate_;
    std::shared_ptr<phone::TableView> tableView_;
};

class PreferencesViewController : public phone::ViewController {
  public:
    PreferencesViewController();
    void loadView() override;
    void viewDidLoad() override;
    void toggleView();
    PreferencesView* preferencesView();
    // The bar's "Done" item.
    phone::BarButtonItem* doneItem() const { return done_.get(); }
    phone::View* navigationBarView() const { return bar_.get(); }
    RootViewController* rootViewController = nullptr;  // not owned

  private:
    std::shared_ptr<phone::BarButtonItem> done_;
    std::shared_ptr<phone::View> bar_;
};

}  // namespace pulvane
