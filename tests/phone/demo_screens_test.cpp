// The seven demonstration screens built directly (nothing in the program opens them), on a
// navigation controller as they are meant to be shown: alerts and sheets, segments, text
// fields with editing mode and the slide, buttons, the toolbar's system items, the search
// bar and the flip and curl transitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "phone/runtime/actionsheet.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/transition.h"
#include "phone/screens/AlertsViewController.h"
#include "phone/screens/ButtonsViewController.h"
#include "phone/screens/SearchBarController.h"
#include "phone/screens/SegmentViewController.h"
#include "phone/screens/TextFieldController.h"
#include "phone/screens/ToolbarViewController.h"
#include "phone/screens/TransitionsViewController.h"
#include "tests/phone/fixture.h"
#include "tests/support/test_output.h"

using namespace pulvane;
using phone::CGRectMake;

class DemoScreensTest : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        phone::clearTransitionHistory();
    }
    void TearDown() override {
        nav_.reset();
        window_.reset();
        phone::clearTransitionHistory();
        PhoneTest::TearDown();
    }
    template <class Screen>
    std::shared_ptr<Screen> showScreen() {
        auto screen = std::make_shared<Screen>();
        auto root = std::make_shared<phone::ViewController>();
        root->setTitle("Pulvane");
        nav_ = std::make_shared<phone::NavigationController>(root);
        window_ = phone::make<phone::Window>(phone::Screen::main().bounds());
        window_->addSubview(nav_->viewShared());
        window_->makeKeyAndVisible();
        nav_->pushViewController(screen, false);
        phone::Screen::main().paint();  // lays the tables out
        return screen;
    }
    // Brings a row into the table's view and taps it as a user would.
    static void tapRow(phone::TableView* table, phone::IndexPath path) {
        table->scrollToRowAtIndexPath(path);
        table->layoutIfNeeded();
        ASSERT_NE(table->cellForRowAtIndexPath(path), nullptr);
        table->tapRow(path);
    }
    static void tapItem(phone::Toolbar* bar, size_t index) {
        const phone::Rect r = bar->itemFrame(index);
        phone::Screen::main().tap(bar->convertToScreen({r.midX(), r.midY()}));
    }
    static void shot(const std::string& name) {
        EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", name), 2.0));
    }

    std::shared_ptr<phone::NavigationController> nav_;
    std::shared_ptr<phone::Window> window_;
};

// ---- Alerts -----------------------------------------------------------------------------------

TEST_F(DemoScreensTest, EachAlertRowShowsItsSheetOrAlertAndTheSourceRowsDoNothing) {
    auto screen = showScreen<AlertsViewController>();
    EXPECT_EQ(screen->title(), "AlertTitle");
    phone::TableView* table = screen->myTableView();
    ASSERT_EQ(table->numberOfSections(), 6);
    struct Shown {
        bool sheet;
        std::vector<std::string> buttons;  // in index order
        int destructive;                   // sheets
    };
    const Shown expected[6] = {
        {true, {"OK"}, 0},
        {true, {"OK", "Cancel"}, 0},
        {true, {"Button1", "Button2"}, 1},
        {false, {"OK"}, -1},
        {false, {"Cancel", "OK"}, -1},
        {false, {"Cancel", "Button1", "Button2"}, -1},
    };
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE(screen->sourceText(s));
        EXPECT_EQ(table->numberOfRowsInSection(s), 2);
        EXPECT_EQ(table->rectForRowAtIndexPath({s, 0}).size.height, 50);
        EXPECT_EQ(table->rectForRowAtIndexPath({s, 1}).size.height, 22);
        EXPECT_EQ(std::string(kAlertSections[s].header), s < 3 ? "UIActionSheet" : "UIAlertView");

        // The source line does nothing.
        tapRow(table, {s, 1});
        EXPECT_EQ(screen->actionSheet() && screen->actionSheet()->isVisible(), false);
        EXPECT_TRUE(phone::Screen::main().alerts().empty());
        auto* source = dynamic_cast<SourceCell*>(table->cellForRowAtIndexPath({s, 1}));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->sourceLabel()->text(), "AlertsViewController - " + std::string(kAlertSections[s].operation));

        tapRow(table, {s, 0});
        EXPECT_EQ(table->cellForRowAtIndexPath({s, 0})->textLabel()->text(), kAlertSections[s].rowText);
        ASSERT_TRUE(table->indexPathForSelectedRow());
        if (expected[s].sheet) {
            phone::ActionSheet* sheet = screen->actionSheet();
            ASSERT_TRUE(sheet && sheet->isVisible());
            EXPECT_EQ(sheet->title(), "UIActionSheet <title>");
            ASSERT_EQ(sheet->numberOfButtons(), static_cast<int>(expected[s].buttons.size()));
            for (int b = 0; b < sheet->numberOfButtons(); ++b) EXPECT_EQ(sheet->buttonTitleAtIndex(b), expected[s].buttons[b]);
            EXPECT_EQ(sheet->destructiveButtonIndex(), expected[s].destructive);
            if (s == 1) shot("demo-alerts-sheet.png");
            EXPECT_TRUE(sheet->tapButtonTitled(expected[s].buttons.back()));
            EXPECT_FALSE(sheet->isVisible());
        } else {
            phone::AlertView* alert = phone::Screen::main().topAlert();
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->title(), "UIAlertView");
            EXPECT_EQ(alert->message(), "<Alert message>");
            EXPECT_EQ(alert->buttons(), expected[s].buttons);
            EXPECT_EQ(alert->cancelButtonIndex(), 0);
            EXPECT_TRUE(alert->tapButtonTitled(expected[s].buttons.back()));
            EXPECT_TRUE(phone::Screen::main().alerts().empty());
        }
        EXPECT_FALSE(table->indexPathForSelectedRow()) << "any button deselects the row";
    }
    table->setContentOffset(0);
    shot("demo-alerts.png");
}

// ---- Segments ---------------------------------------------------------------------------------

TEST_F(DemoScreensTest, FourCaptionedSegmentedControlsStartOnTheirSecondSegment) {
    auto screen = showScreen<SegmentViewController>();
    EXPECT_EQ(screen->title(), "SegmentTitle");
    const struct {
        double captionY, controlY;
        const char* caption;
        phone::SegmentedControlStyle style;
    } rows[4] = {
        {-20, 10, "UISegmentedControl:", phone::SegmentedControlStyle::Plain},
        {70, 100, "UISegmentControlStyleBordered:", phone::SegmentedControlStyle::Bordered},
        {160, 190, "UISegmentControlStyleBar:", phone::SegmentedControlStyle::Bar},
        {250, 280, "UISegmentControlStyleBar: (tinted)", phone::SegmentedControlStyle::Bar},
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(rows[k].caption);
        phone::Label* caption = screen->caption(k);
        phone::SegmentedControl* control = screen->control(k);
        EXPECT_EQ(caption->text(), rows[k].caption);
        EXPECT_EQ(caption->frame(), CGRectMake(20, rows[k].captionY, 280, 20));
        EXPECT_EQ(caption->textColor(), kDemoCaptionColor);
        EXPECT_EQ(control->frame(), CGRectMake(20, rows[k].controlY, 280, 40));
        EXPECT_EQ(control->segmentedControlStyle(), rows[k].style);
        EXPECT_EQ(control->selectedSegmentIndex(), 1);
        EXPECT_EQ(control->numberOfSegments(), 3);
        if (k == 0) {
            EXPECT_EQ(control->imageForSegmentAtIndex(0), phone::imageNamed("segment_check.png"));
            EXPECT_NE(control->imageForSegmentAtIndex(2), nullptr);
        } else {
            EXPECT_EQ(control->titleForSegmentAtIndex(2), "Tools");
        }
    }
    EXPECT_EQ(screen->control(3)->tintColor(), (phone::Color{0.7, 0.171, 0.1, 1}));
    // A user's choice is heard; the selected segment again is not.
    screen->control(2)->tapSegment(2);
    EXPECT_EQ(screen->lastSelected(), 2);
    screen->control(1)->tapSegment(1);
    EXPECT_EQ(screen->lastSelected(), 2);
    shot("demo-segments.png");
}

// ---- Text fields ------------------------------------------------------------------------------

TEST_F(DemoScreensTest, FieldsEditOnlyInEditModeAndDoneEndsAllThree) {
    auto screen = showScreen<TextFieldController>();
    EXPECT_EQ(screen->title(), "TextFieldTitle");
    ASSERT_EQ(screen->navigationItem().rightBarButtonItem, screen->editButtonItem());
    phone::TableView* table = screen->myTableView();
    EXPECT_FALSE(table->isScrollEnabled());
    EXPECT_EQ(table->sectionHeaderHeight(), 37);
    phone::TextField* fields[3] = {screen->textField(), screen->textFieldRounded(), screen->textFieldSecure()};
    EXPECT_EQ(fields[0]->borderStyle(), phone::TextBorderStyle::Bezel);
    EXPECT_EQ(fields[1]->borderStyle(), phone::TextBorderStyle::RoundedRect);
    EXPECT_EQ(fields[2]->placeholder(), "<enter password>");
    EXPECT_TRUE(fields[2]->isSecureTextEntry());
    EXPECT_EQ(fields[0]->returnKeyType(), phone::ReturnKeyType::Done);
    for (int s = 0; s < 3; ++s) {
        ASSERT_NE(screen->cell(s), nullptr);
        EXPECT_EQ(screen->cell(s)->view(), fields[s]);
    }

    // Outside editing mode a touch on a field starts nothing.
    auto touchField = [](phone::TextField* f) {
        phone::Screen::main().tap(f->convertToScreen({10, f->bounds().size.height / 2}));
    };
    for (phone::TextField* f : fields) {
        touchField(f);
        EXPECT_FALSE(f->isEditing());
    }
    // Edit: the button reads Done and a touch edits; another field takes over from the first.
    screen->editButtonItem()->tap();
    EXPECT_TRUE(screen->isEditing());
    EXPECT_EQ(screen->editButtonItem()->title(), "Done");
    touchField(fields[0]);
    EXPECT_TRUE(fields[0]->isEditing());
    EXPECT_TRUE(screen->cell(0)->isInlineEditing());
    phone::Screen::main().typeText("abc");
    EXPECT_EQ(fields[0]->text(), "abc");
    const double top = screen->view()->frame().origin.y;
    EXPECT_FALSE(screen->viewMovedUp()) << "the plain field leaves the view in place";

    // The rounded and the secure field slide the view up 150 points over the keyboard.
    touchField(fields[1]);
    EXPECT_FALSE(fields[0]->isEditing());
    EXPECT_TRUE(fields[1]->isEditing());
    EXPECT_TRUE(screen->viewMovedUp());
    EXPECT_EQ(screen->view()->frame().origin.y, top - 150);
    EXPECT_EQ(screen->view()->frame().size.height, 416 + 150);
    shot("demo-textfields-editing.png");
    touchField(fields[2]);
    EXPECT_TRUE(fields[2]->isEditing());
    EXPECT_EQ(screen->view()->frame().origin.y, top - 150) << "still up once, not twice";

    // Done ends the editing everywhere and brings the view back down.
    screen->editButtonItem()->tap();
    EXPECT_FALSE(screen->isEditing());
    EXPECT_EQ(screen->editButtonItem()->title(), "Edit");
    for (int s = 0; s < 3; ++s) {
        EXPECT_FALSE(fields[s]->isEditing());
        EXPECT_FALSE(screen->cell(s)->isInlineEditing());
    }
    EXPECT_EQ(screen->view()->frame().origin.y, top);
    touchField(fields[1]);
    EXPECT_FALSE(fields[1]->isEditing());

    // The toolbar's switch gives each field the picture at its left and takes it away.
    phone::Toolbar* bar = screen->toolbar();
    EXPECT_EQ(bar->frame(), CGRectMake(0, 460 - 88, 320, 44));
    ASSERT_EQ(bar->items().size(), 2u);
    EXPECT_EQ(dynamic_cast<phone::Label*>(bar->items()[0]->customView())->text(), "LeftView");
    phone::Switch* sw = screen->leftViewSwitch();
    phone::Screen::main().tap(sw->convertToScreen({47, 13}));
    ASSERT_TRUE(sw->isOn());
    for (phone::TextField* f : fields) {
        ASSERT_NE(f->leftView(), nullptr);
        EXPECT_EQ(f->leftViewMode(), phone::TextFieldViewMode::Always);
        EXPECT_EQ(dynamic_cast<phone::ImageView*>(f->leftView())->image(), phone::imageNamed("segment_check.png"));
    }
    shot("demo-textfields.png");
    phone::Screen::main().tap(sw->convertToScreen({47, 13}));
    for (phone::TextField* f : fields) EXPECT_EQ(f->leftView(), nullptr);

    // Leaving the screen leaves editing mode.
    screen->editButtonItem()->tap();
    touchField(fields[2]);
    nav_->popViewControllerAnimated(false);
    EXPECT_FALSE(screen->isEditing());
    EXPECT_FALSE(fields[2]->isEditing());
}

// ---- Buttons ----------------------------------------------------------------------------------

TEST_F(DemoScreensTest, SevenButtonsOfTheirKindsAndSizesEachLogAClick) {
    auto screen = showScreen<ButtonsViewController>();
    EXPECT_EQ(screen->title(), "ButtonsTitle");
    phone::TableView* table = screen->myTableView();
    ASSERT_EQ(table->numberOfSections(), 7);
    const struct {
        phone::ButtonType type;
        double w, h;
        const char* title;
    } kinds[7] = {
        {phone::ButtonType::Custom, 106, 40, "Gray"},          {phone::ButtonType::Custom, 106, 40, ""},
        {phone::ButtonType::RoundedRect, 106, 40, "Rounded"},  {phone::ButtonType::DetailDisclosure, 25, 25, ""},
        {phone::ButtonType::InfoLight, 25, 25, ""},           {phone::ButtonType::InfoDark, 25, 25, ""},
        {phone::ButtonType::ContactAdd, 25, 25, ""},
    };
    for (int s = 0; s < 7; ++s) {
        SCOPED_TRACE(kButtonSections[s].rowText);
        phone::Button* b = screen->button(s);
        EXPECT_EQ(b->buttonType(), kinds[s].type);
        EXPECT_EQ(b->frame().size, (phone::Size{kinds[s].w, kinds[s].h}));
        EXPECT_EQ(b->titleForState(phone::ControlStateNormal), kinds[s].title);
        table->scrollToRowAtIndexPath({s, 0});
        table->layoutIfNeeded();
        auto* cell = dynamic_cast<DisplayCell*>(table->cellForRowAtIndexPath({s, 0}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->view(), b);
        EXPECT_EQ(cell->nameLabel()->text(), kButtonSections[s].rowText);
        const int before = screen->clicks();
        phone::Screen::main().tap(b->convertToScreen({b->bounds().size.width / 2, b->bounds().size.height / 2}));
        EXPECT_EQ(screen->clicks(), before + 1);
    }
    phone::Button* gray = screen->button(0);
    EXPECT_EQ(gray->titleColorForState(phone::ControlStateNormal), phone::Color::black());
    EXPECT_EQ(gray->imageForState(phone::ControlStateNormal), nullptr);
    EXPECT_NE(screen->button(1)->imageForState(phone::ControlStateNormal), nullptr);
    // Without dark text the title is white.
    auto light = ButtonsViewController::buttonWithTitle("x", {}, CGRectMake(0, 0, 10, 10), nullptr, nullptr, false);
    EXPECT_EQ(light->titleColorForState(phone::ControlStateNormal), phone::Color::white());
    table->setContentOffset(0);
    shot("demo-buttons.png");
}

// ---- Toolbar ----------------------------------------------------------------------------------

TEST_F(DemoScreensTest, ThePickedSystemItemLeadsTheToolbarAndTheStylesFollowTheSegments) {
    auto screen = showScreen<ToolbarViewController>();
    EXPECT_EQ(screen->title(), "ToolbarTitle");
    phone::PickerView* picker = screen->picker();
    ASSERT_EQ(picker->numberOfRowsInComponent(0), 21);
    EXPECT_EQ(picker->widthForComponent(0), 240);
    EXPECT_EQ(picker->rowHeightForComponent(0), 40);
    EXPECT_TRUE(picker->showsSelectionIndicator());
    EXPECT_EQ(picker->frame(), CGRectMake(0, 460 - 84 - 216, 320, 216));
    phone::Toolbar* bar = screen->toolbar();
    EXPECT_EQ(bar->frame(), CGRectMake(0, 460 - 88 + 2, 320, 44));
    // The picker's rows name the system items in the phone's order.
    for (int row = 0; row < 21; ++row)
        EXPECT_EQ(phone::numberOfBarButtonSystemItem(phone::barButtonSystemItemForNumber(row)), row);
    EXPECT_EQ(screen->pickerViewArray()[5], "FlexibleSpace");
    EXPECT_EQ(phone::barButtonSystemItemForNumber(5), phone::BarButtonSystemItem::FlexibleSpace);

    auto items = [&] { return bar->items(); };
    ASSERT_EQ(items().size(), 4u);
    EXPECT_EQ(items()[0]->systemItem(), phone::BarButtonSystemItem::Done);
    EXPECT_EQ(items()[1]->systemItem(), phone::BarButtonSystemItem::FlexibleSpace);
    EXPECT_EQ(items()[2]->title(), "Item");
    EXPECT_EQ(items()[3]->image(), phone::imageNamed("segment_tools.png"));
    for (size_t i : {0u, 2u, 3u}) EXPECT_EQ(items()[i]->style(), phone::BarButtonItemStyle::Plain);
    // Every item but the space runs the action.
    for (size_t i = 0; i < 4; ++i) tapItem(bar, i);
    EXPECT_EQ(screen->clicks(), 3);

    const struct {
        int row;
        phone::BarButtonSystemItem item;
    } picks[] = {{5, phone::BarButtonSystemItem::FlexibleSpace},
                 {15, phone::BarButtonSystemItem::Camera},
                 {20, phone::BarButtonSystemItem::FastForward}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.row);
        picker->spinToRow(p.row, 0);
        EXPECT_EQ(screen->currentSystemItem(), p.row);
        ASSERT_EQ(items().size(), 4u);
        EXPECT_EQ(items()[0]->systemItem(), p.item);
        EXPECT_EQ(items()[0]->isSpace(), p.item == phone::BarButtonSystemItem::FlexibleSpace);
    }
    // The item style reaches every item; a rebuilt toolbar keeps it.
    screen->styleSegmentedControl()->tapSegment(1);
    for (size_t i : {0u, 2u, 3u}) EXPECT_EQ(items()[i]->style(), phone::BarButtonItemStyle::Bordered);
    picker->spinToRow(2, 0);
    EXPECT_EQ(items()[0]->style(), phone::BarButtonItemStyle::Bordered);
    EXPECT_EQ(items()[0]->title(), "Edit");
    screen->styleSegmentedControl()->tapSegment(2);
    EXPECT_EQ(items()[2]->style(), phone::BarButtonItemStyle::Done);
    const phone::ToolbarStyle barStyles[3] = {phone::ToolbarStyle::Default, phone::ToolbarStyle::Black,
                                              phone::ToolbarStyle::BlackTranslucent};
    for (int s : {1, 2, 0}) {
        screen->barStyleSegmentedControl()->tapSegment(s);
        EXPECT_EQ(bar->barStyle(), barStyles[s]);
    }
    shot("demo-toolbar.png");
}

// ---- Search bar -------------------------------------------------------------------------------

TEST_F(DemoScreensTest, SearchAndCancelOnlyPutTheKeyboardAway) {
    auto screen = showScreen<SearchBarController>();
    EXPECT_EQ(screen->title(), "SearchBarTitle");
    phone::SearchBar* bar = screen->mySearchBar();
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 320, 40));
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_FALSE(bar->cancelButton()->isHidden());
    phone::TextField* field = bar->searchField();
    phone::Screen::main().tap(field->convertToScreen({20, 10}));
    ASSERT_TRUE(bar->isFirstResponder());
    phone::Screen::main().typeText("alpha");
    shot("demo-searchbar.png");
    phone::Screen::main().pressReturn();
    EXPECT_FALSE(bar->isFirstResponder());
    EXPECT_EQ(bar->text(), "alpha");

    phone::Screen::main().tap(field->convertToScreen({20, 10}));
    ASSERT_TRUE(bar->isFirstResponder());
    phone::Button* cancel = bar->cancelButton();
    phone::Screen::main().tap(cancel->convertToScreen({cancel->bounds().size.width / 2, 10}));
    EXPECT_FALSE(bar->isFirstResponder());
    EXPECT_EQ(bar->text(), "alpha");
}

// ---- Transitions ------------------------------------------------------------------------------

TEST_F(DemoScreensTest, FlipAndCurlSwapThePhotosAndTwoCurlsBringBackTheFirst) {
    auto screen = showScreen<TransitionsViewController>();
    EXPECT_EQ(screen->title(), "TransitionsTitle");
    EXPECT_EQ(screen->containerView()->frame(), CGRectMake(35, 80, 250, 200));
    ASSERT_NE(screen->mainView()->image(), nullptr) << "the JPEG photo decodes";
    EXPECT_EQ(screen->mainView()->image()->width, 250);
    EXPECT_EQ(screen->mainView()->image()->height, 200);
    EXPECT_EQ(screen->flipToView()->image(), phone::imageNamed("scene2.jpg"));
    EXPECT_EQ(screen->showingImageName(), "scene1.jpg");
    EXPECT_EQ(screen->flipToView()->superview(), nullptr);
    EXPECT_EQ(nav_->navigationBar()->barStyle(), phone::BarStyle::Black);
    EXPECT_EQ(phone::Screen::main().statusBarStyle(), phone::Screen::StatusBarStyle::BlackOpaque);
    phone::Toolbar* bar = screen->toolbar();
    EXPECT_EQ(bar->barStyle(), phone::ToolbarStyle::Black);
    ASSERT_EQ(bar->items().size(), 4u);
    EXPECT_EQ(bar->items()[1]->title(), "FlipTitle");
    EXPECT_EQ(bar->items()[2]->title(), "CurlTitle");
    shot("demo-transitions.png");

    // Curl, curl: up then down, and the first photo is back. Flip, flip: left then right.
    tapItem(bar, 2);
    EXPECT_EQ(screen->showingImageName(), "scene2.jpg");
    EXPECT_EQ(screen->containerView()->subviews().size(), 1u);
    tapItem(bar, 2);
    EXPECT_EQ(screen->showingImageName(), "scene1.jpg");
    tapItem(bar, 1);
    EXPECT_EQ(screen->showingImageName(), "scene2.jpg");
    shot("demo-transitions-flipped.png");
    tapItem(bar, 1);
    EXPECT_EQ(screen->showingImageName(), "scene1.jpg");
    const auto& runs = phone::transitionHistory();
    ASSERT_EQ(runs.size(), 4u);
    const phone::ViewAnimationTransition kinds[4] = {
        phone::ViewAnimationTransition::CurlUp, phone::ViewAnimationTransition::CurlDown,
        phone::ViewAnimationTransition::FlipFromLeft, phone::ViewAnimationTransition::FlipFromRight};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(runs[k].transition, kinds[k]);
        EXPECT_EQ(runs[k].view, screen->containerView());
        EXPECT_EQ(runs[k].duration, 0.75);
        EXPECT_TRUE(runs[k].cache);
    }
    nav_->popViewControllerAnimated(false);
    EXPECT_EQ(nav_->navigationBar()->barStyle(), phone::BarStyle::Default);
    EXPECT_EQ(phone::Screen::main().statusBarStyle(), phone::Screen::StatusBarStyle::Default);
}

namespace {

// The part of a screen picture that a rectangle of the screen covers.
platform::ImageRGBA crop(const platform::ImageRGBA& screen, phone::Rect r) {
    const int x0 = static_cast<int>(r.origin.x), y0 = static_cast<int>(r.origin.y);
    platform::ImageRGBA out(static_cast<int>(r.size.width), static_cast<int>(r.size.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const auto p = screen.at(x0 + x, y0 + y);
            std::copy(p.begin(), p.end(), out.row(y) + 4 * x);
        }
    return out;
}

// The share of pixels of rows [top, bottom) that two pictures have alike (within 8 a channel).
double alike(const platform::ImageRGBA& a, const platform::ImageRGBA& b, int top, int bottom) {
    int same = 0, all = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < a.width; ++x, ++all) {
            const auto p = a.at(x, y), q = b.at(x, y);
            bool near = true;
            for (int c = 0; c < 3; ++c) near = near && std::abs(int(p[c]) - int(q[c])) <= 8;
            same += near;
        }
    return all ? double(same) / all : 0;
}

}  // namespace

// The curl and the flip are drawn over their 0.75 s: the container shows the turn from the
// photo before to the one after (which is the container's subview at once), then the new one.
TEST_F(DemoScreensTest, TheCurlAndTheFlipAreDrawnOverTheirTime) {
    auto screen = showScreen<TransitionsViewController>();
    phone::View& container = *screen->containerView();
    const phone::Rect area = container.frameOnScreen();
    auto& loop = platform::RunLoop::main();
    const platform::ImageRGBA first = crop(phone::Screen::main().paint(), area);

    tapItem(screen->toolbar(), 2);  // curl up
    EXPECT_EQ(screen->showingImageName(), "scene2.jpg") << "the swap is made at once";
    EXPECT_TRUE(phone::isTransitioning(container));
    EXPECT_GT(alike(crop(phone::Screen::main().paint(), area), first, 0, 200), 0.99) << "it starts on the old photo";
    loop.advance(0.375);
    const platform::ImageRGBA midCurl = crop(phone::Screen::main().paint(), area);
    shot("demo-transitions-curl-half.png");
    loop.advance(0.4);
    EXPECT_FALSE(phone::isTransitioning(container));
    const platform::ImageRGBA second = crop(phone::Screen::main().paint(), area);
    EXPECT_LT(alike(second, first, 0, 200), 0.5) << "the other photo";
    // Halfway the old page lies flat at the top, is turned back above the fold in the
    // middle, and the new page shows below it.
    EXPECT_GT(alike(midCurl, first, 0, 45), 0.99);
    EXPECT_LT(alike(midCurl, first, 55, 95), 0.5);
    EXPECT_LT(alike(midCurl, second, 55, 95), 0.5);
    EXPECT_GT(alike(midCurl, second, 130, 200), 0.99);

    tapItem(screen->toolbar(), 1);  // flip from the right, back to the first photo
    loop.advance(0.2);
    const platform::ImageRGBA turning = crop(phone::Screen::main().paint(), area);
    loop.advance(0.175);
    const platform::ImageRGBA edgeOn = crop(phone::Screen::main().paint(), area);
    shot("demo-transitions-flip-half.png");
    loop.advance(0.4);
    EXPECT_FALSE(phone::isTransitioning(container));
    EXPECT_GT(alike(crop(phone::Screen::main().paint(), area), first, 0, 200), 0.99);
    // On its way the leaving photo narrows: its sides show the black screen behind; edge on,
    // almost all of it does.
    platform::ImageRGBA black(static_cast<int>(area.size.width), static_cast<int>(area.size.height));
    for (int y = 0; y < black.height; ++y)
        for (int x = 0; x < black.width; ++x) black.row(y)[4 * x + 3] = 255;
    EXPECT_LT(alike(turning, second, 0, 200), 0.95);
    EXPECT_GT(alike(edgeOn, black, 0, 200), 0.9);
    EXPECT_LT(alike(second, black, 0, 200), 0.5);
}

// The text-field screen's view is at its new place at once and drawn sliding there over 0.3 s.
TEST_F(DemoScreensTest, TheFieldsScreenSlidesUpOverAThirdOfASecond) {
    auto screen = showScreen<TextFieldController>();
    phone::TextField* rounded = screen->textFieldRounded();
    screen->editButtonItem()->tap();
    const double top = screen->view()->frame().origin.y;
    phone::Screen::main().tap(rounded->convertToScreen({10, rounded->bounds().size.height / 2}));
    ASSERT_TRUE(screen->viewMovedUp());
    EXPECT_EQ(screen->view()->frame().origin.y, top - 150);
    EXPECT_EQ(screen->view()->presentationFrame().origin.y, top);
    platform::RunLoop::main().advance(0.15);
    const double half = screen->view()->presentationFrame().origin.y;
    EXPECT_LT(half, top - 50);
    EXPECT_GT(half, top - 100);
    platform::RunLoop::main().advance(0.16);
    EXPECT_EQ(screen->view()->presentationFrame(), screen->view()->frame());
}
