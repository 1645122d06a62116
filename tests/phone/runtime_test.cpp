// The phone's runtime: windows and touches, the navigation controller's bar, alerts,
// tables and controls, and a look at the painted screen.
#include <gtest/gtest.h>

#include "tests/phone/fixture.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/controls.h"
#include "phone/runtime/table.h"
#include "tests/support/test_output.h"

using namespace phone;

namespace {

class Titled : public ViewController {
  public:
    explicit Titled(std::string title) { setTitle(std::move(title)); }
    void viewWillAppear(bool) override { events.push_back("will appear " + title()); }
    void viewWillDisappear(bool) override { events.push_back("will disappear " + title()); }
    std::vector<std::string> events;
};

// A view that counts the touches it gets.
class TouchCounter : public View {
  public:
    using View::View;
    void touchesBegan(const Touch&) override { ++began; }
    void touchesEnded(const Touch& t) override {
        ++ended;
        last = t.locationInView(this);
    }
    int began = 0, ended = 0;
    Point last;
};

struct Rows : TableViewDataSource, TableViewDelegate {
    std::vector<int> perSection{3};
    std::vector<IndexPath> selected;
    bool refuse = false;
    int made = 0;
    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(perSection.size()); }
    int tableView_numberOfRowsInSection(TableView&, int s) override { return perSection[static_cast<size_t>(s)]; }
    std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = make<TableViewCell>(TableViewCellStyle::Default, "row");
            ++made;
        }
        cell->textLabel()->setText("Row " + std::to_string(p.row));
        return cell;
    }
    std::string tableView_titleForHeaderInSection(TableView&, int s) override {
        return s == 1 ? "Second" : "";
    }
    double tableView_heightForRowAtIndexPath(TableView&, IndexPath p) override { return p.row == 1 ? 80 : -1; }
    std::optional<IndexPath> tableView_willSelectRowAtIndexPath(TableView&, IndexPath p) override {
        if (refuse) return std::nullopt;
        return p;
    }
    void tableView_didSelectRowAtIndexPath(TableView&, IndexPath p) override { selected.push_back(p); }
};

struct Answers : AlertViewDelegate {
    std::vector<int> clicked;
    void alertView_clickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
};

Point middle(Rect r) { return {r.midX(), r.midY()}; }

}  // namespace

class RuntimeTest : public PhoneTest {};

TEST_F(RuntimeTest, WindowsStackAsTheyBecomeVisibleAndTouchesGoToTheTopmostView) {
    auto back = make<Window>(Screen::main().bounds());
    auto backView = make<TouchCounter>(CGRectMake(0, 0, 320, 480));
    back->addSubview(backView);
    back->makeKeyAndVisible();
    auto front = make<Window>(CGRectMake(0, 370, 320, 110));
    auto frontView = make<TouchCounter>(CGRectMake(10, 10, 100, 50));
    front->addSubview(frontView);
    front->makeKeyAndVisible();
    EXPECT_EQ(Screen::main().windows(), (std::vector<Window*>{back.get(), front.get()}));
    EXPECT_TRUE(front->isKeyWindow());

    Screen::main().tap({30, 390});  // inside the front view
    EXPECT_EQ(frontView->ended, 1);
    EXPECT_EQ(frontView->last, (Point{20, 10}));
    Screen::main().tap({200, 400});  // front window, no view of its own there: the window takes it
    EXPECT_EQ(backView->began, 0);
    Screen::main().tap({200, 100});  // above the front window
    EXPECT_EQ(backView->ended, 1);

    // Off the screen, a window takes no touches; shown again it is on top once more.
    front->removeFromSuperview();
    EXPECT_FALSE(front->isVisible());
    Screen::main().tap({30, 390});
    EXPECT_EQ(frontView->ended, 1);
    EXPECT_EQ(backView->ended, 2);
    back->makeKeyAndVisible();
    front->makeKeyAndVisible();
    EXPECT_EQ(Screen::main().windows().back(), front.get());
}

TEST_F(RuntimeTest, TheBackItemIsTitledByThePreviousScreen) {
    auto root = std::make_shared<Titled>("Pulvane");
    auto nav = std::make_shared<NavigationController>(root);
    auto window = make<Window>(Screen::main().bounds());
    window->addSubview(nav->viewShared());
    nav->view()->setFrame(window->bounds());
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    NavigationBar* bar = nav->navigationBar();
    EXPECT_EQ(bar->frame().origin.y, 20);  // below the status bar
    EXPECT_EQ(bar->backTitle(), "");
    EXPECT_EQ(bar->titleText(), "Pulvane");

    auto second = std::make_shared<Titled>("Settings");
    nav->pushViewController(second);
    EXPECT_EQ(bar->titleText(), "Settings");
    EXPECT_EQ(bar->backTitle(), "Pulvane");
    EXPECT_EQ(second->navigationController(), nav.get());
    EXPECT_EQ(root->events.back(), "will disappear Pulvane");
    EXPECT_EQ(second->view()->frame().origin.y, 64);  // under the bar

    // A back item of the screen below names it instead.
    root->navigationItem().backBarButtonItem = std::make_shared<BarButtonItem>("Menu", BarButtonItemStyle::Plain);
    EXPECT_EQ(bar->backTitle(), "Menu");

    // A tap on the back item goes back.
    Screen::main().tap(middle(bar->convertRectToView(bar->backItemFrame(), nullptr)));
    EXPECT_EQ(nav->topViewController(), root.get());
    EXPECT_EQ(root->events.back(), "will appear Pulvane");
    EXPECT_EQ(bar->backTitle(), "");

    // The right item runs its action.
    int tapped = 0;
    root->navigationItem().rightBarButtonItem =
        std::make_shared<BarButtonItem>(BarButtonSystemItem::Cancel, [&](BarButtonItem&) { ++tapped; });
    Screen::main().tap(middle(bar->convertRectToView(bar->rightItemFrame(), nullptr)));
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(root->navigationItem().rightBarButtonItem->title(), "Cancel");
}

TEST_F(RuntimeTest, AlertsTakeTheTouchesUntilAButtonIsTapped) {
    auto window = make<Window>(Screen::main().bounds());
    auto under = make<TouchCounter>(Screen::main().bounds());
    window->addSubview(under);
    window->makeKeyAndVisible();
    Answers answers;
    auto alert = make<AlertView>("Failed creating server", "Check your networking configuration.", &answers, "OK");
    alert->show();
    Screen::main().paint();  // lays the alert out
    ASSERT_EQ(Screen::main().topAlert(), alert.get());
    Screen::main().tap({5, 5});  // outside the box: nothing under the alert hears it
    EXPECT_EQ(under->began, 0);
    EXPECT_TRUE(alert->isVisible());
    Screen::main().tap(middle(alert->buttonFrame(0)));
    EXPECT_EQ(answers.clicked, (std::vector<int>{0}));
    EXPECT_EQ(Screen::main().topAlert(), nullptr);
    ASSERT_EQ(Screen::main().alertHistory().size(), 1u);
    EXPECT_EQ(Screen::main().alertHistory()[0].title, "Failed creating server");
    EXPECT_EQ(Screen::main().alertHistory()[0].buttons, (std::vector<std::string>{"OK"}));

    // Two alerts: the later one answers first; an answer may show the next alert.
    auto first = make<AlertView>("Connection started!", "", nullptr, "Continue");
    auto second = make<AlertView>("Peer Disconnected!", "", &answers, "Continue", std::vector<std::string>{"Again"});
    first->show();
    second->onClicked = [](AlertView&, int) { make<AlertView>("Third", "", nullptr, "OK")->show(); };
    second->show();
    EXPECT_TRUE(second->tapButtonTitled("Again"));
    EXPECT_EQ(answers.clicked.back(), 1);
    ASSERT_EQ(Screen::main().alerts().size(), 2u);
    EXPECT_EQ(Screen::main().topAlert()->title(), "Third");
}

TEST_F(RuntimeTest, TablesLayOutRowsReuseCellsAndSelectByATap) {
    Rows rows;
    rows.perSection = {3, 2};
    auto window = make<Window>(Screen::main().bounds());
    auto table = make<TableView>(CGRectMake(0, 20, 320, 460), TableViewStyle::Plain);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    window->addSubview(table);
    window->makeKeyAndVisible();
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), CGRectMake(0, 0, 320, 44));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), CGRectMake(0, 44, 320, 80));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), CGRectMake(0, 124, 320, 44));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).origin.y, 168 + 22);  // below the header
    EXPECT_EQ(rows.made, 5);
    // A reload hands the same cells out again.
    TableViewCell* firstCell = table->cellForRowAtIndexPath({0, 0});
    table->reloadData();
    EXPECT_EQ(rows.made, 5);
    EXPECT_NE(table->indexPathForCell(firstCell), std::nullopt);

    Screen::main().tap({100, 20 + 44 + 40});
    ASSERT_EQ(rows.selected.size(), 1u);
    EXPECT_EQ(rows.selected[0], (IndexPath{0, 1}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    // A drag scrolls instead of selecting.
    Screen::main().touch({100, 300}, TouchPhase::Began);
    Screen::main().touch({100, 250}, TouchPhase::Moved);
    Screen::main().touch({100, 200}, TouchPhase::Ended);
    EXPECT_EQ(rows.selected.size(), 1u);
    EXPECT_EQ(table->contentOffset(), 0);  // everything fits: nothing to scroll
    // The delegate may refuse a selection.
    rows.refuse = true;
    Screen::main().tap({100, 30});
    EXPECT_EQ(rows.selected.size(), 1u);

    // Grouped tables inset their rows.
    auto grouped = make<TableView>(CGRectMake(0, 0, 320, 460), TableViewStyle::Grouped);
    grouped->setDataSource(&rows);
    grouped->reloadData();
    EXPECT_EQ(grouped->rectForRowAtIndexPath({0, 0}), CGRectMake(10, 10, 300, 44));
}

TEST_F(RuntimeTest, SwitchesButtonsAndLabelsAnswerAsThePhonesDo) {
    auto window = make<Window>(Screen::main().bounds());
    auto sw = make<Switch>(CGRectMake(200, 100, 10, 10));
    EXPECT_EQ(sw->frame().size, (Size{94, 27}));
    int changes = 0;
    sw->addTarget([&](Control* sender) { changes += dynamic_cast<Switch*>(sender)->isOn() ? 1 : 10; },
                  ControlEventValueChanged);
    auto button = Button::buttonWithType(ButtonType::RoundedRect);
    button->setFrame(CGRectMake(20, 200, 120, 37));
    button->setTitle("Set to Default");
    int pressed = 0;
    button->addTarget([&](Control*) { ++pressed; }, ControlEventTouchUpInside);
    auto label = make<Label>(CGRectMake(5, 300, 60, 20));
    label->setText("A name much longer than the label");
    window->addSubview(sw);
    window->addSubview(button);
    window->addSubview(label);
    window->makeKeyAndVisible();

    Screen::main().tap({240, 110});
    EXPECT_TRUE(sw->isOn());
    Screen::main().tap({240, 110});
    EXPECT_EQ(changes, 11);
    sw->setOn(true);  // code changes send nothing
    EXPECT_EQ(changes, 11);
    // A touch that leaves the button before it ends presses nothing.
    Screen::main().touch({60, 210}, TouchPhase::Began);
    Screen::main().touch({60, 400}, TouchPhase::Ended);
    EXPECT_EQ(pressed, 0);
    Screen::main().tap({60, 210});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(window->viewWithLabel("Set to Default"), button.get());
    const std::string shown = label->displayedText();
    EXPECT_LT(shown.size(), label->text().size());
    EXPECT_TRUE(shown.ends_with("\u2026")) << shown;
}

TEST_F(RuntimeTest, TextFieldsTakeTypedTextWhileTheyHaveTheKeyboard) {
    struct Refuse : TextFieldDelegate {
        bool allow = false;
        int returns = 0;
        bool textFieldShouldBeginEditing(TextField&) override { return allow; }
        bool textFieldShouldReturn(TextField& f) override {
            ++returns;
            f.resignFirstResponder();
            return true;
        }
    } d;
    auto window = make<Window>(Screen::main().bounds());
    auto field = make<TextField>(CGRectMake(10, 100, 300, 30));
    field->setDelegate(&d);
    window->addSubview(field);
    window->makeKeyAndVisible();
    Screen::main().tap({50, 110});
    Screen::main().typeText("abc");
    EXPECT_EQ(field->text(), "");
    d.allow = true;
    Screen::main().tap({50, 110});
    Screen::main().typeText("h\u00e9");
    field->deleteBackward();
    EXPECT_EQ(field->text(), "h");
    Screen::main().pressReturn();
    EXPECT_EQ(d.returns, 1);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(Screen::main().focus(), nullptr);
}

TEST_F(RuntimeTest, TheScreenPaintsWindowsStatusBarAndAlerts) {
    auto root = std::make_shared<Titled>("Pulvane");
    auto nav = std::make_shared<NavigationController>(root);
    auto window = make<Window>(CGRectMake(0, 0, 320, 425));
    window->addSubview(nav->viewShared());
    nav->view()->setFrame(window->bounds());
    window->makeKeyAndVisible();
    auto panel = make<Window>(CGRectMake(0, 370, 320, 110));
    auto background = make<ImageView>(imageNamed("bg.png"));
    panel->addSubview(background);
    auto label = make<Label>(CGRectMake(5, 0, 310, 22));
    label->setText("Waiting for Mac Pulvane Connection:");
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    label->setTextAlignment(TextAlignment::Center);
    panel->addSubview(label);
    panel->makeKeyAndVisible();
    platform::ImageRGBA image = Screen::main().paint();
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 480);
    platform::writePNG(image, testOutputPath("phone", "runtime-screen.png"));
    // The status bar is dark, the navigation bar blue-grey, the panel's image shows.
    EXPECT_LT(image.at(160, 2)[0], 60);
    const auto bar = image.at(5, 30);
    EXPECT_GT(bar[2], bar[0]);
    ASSERT_NE(background->image(), nullptr);
    EXPECT_NE(image.at(300, 470), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    make<AlertView>("Connection started!", "", nullptr, "Continue")->show();
    EXPECT_TRUE(Screen::main().writePNG(testOutputPath("phone", "runtime-alert.png"), 2.0));
}
