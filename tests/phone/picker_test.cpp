// The picker screen and its image pickers: what each choice stores, sends and traces, which
// picker each segment shows, how rows draw; the pictures of the screen.
#include <gtest/gtest.h>

#include "phone/screens/CustomPicker.h"
#include "phone/screens/PickerViewController.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/picker.h"
#include "tests/phone/fixture.h"
#include "tests/support/phone_capture.h"
#include "tests/support/test_output.h"

using namespace pulvane;
using phone::CGRectMake;

class PickerTest : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        AppDelegate::sharedAppDelegate().setLinkOutput(&out_);
    }
    void TearDown() override {
        AppDelegate::sharedAppDelegate().setLinkOutput(nullptr);
        PhoneTest::TearDown();
    }
    // The picker screen in a navigation controller, on screen.
    std::shared_ptr<PickerViewController> showScreen() {
        auto screen = std::make_shared<PickerViewController>();
        nav_ = std::make_shared<phone::NavigationController>(screen);
        window_ = phone::make<phone::Window>(phone::Screen::main().applicationFrame());
        window_->addSubview(nav_->viewShared());
        nav_->view()->setFrame(window_->bounds());
        window_->makeKeyAndVisible();
        screen->viewWillAppear(false);
        return screen;
    }

    CapturingLinkOutput out_;
    std::shared_ptr<phone::NavigationController> nav_;
    std::shared_ptr<phone::Window> window_;
};

TEST_F(PickerTest, EachImagePickerStoresItsRowAndSendsItsCommand) {
    struct Case {
        CustomPickerKind kind;
        int row;
        int* store;
        int sent;  // -1: nothing
        const char* trace;
    };
    const Case cases[] = {
        {CustomPickerKind::BS, 0, &customPickerViewSelect2, 32, "didSelectRow 2 =0"},
        {CustomPickerKind::BS, 5, &customPickerViewSelect2, 37, "didSelectRow 2 =5"},
        {CustomPickerKind::Rotation, 5, &customPickerViewSelect3, 53, "didSelectRow 3 =5"},
        {CustomPickerKind::Rotation, 0, &customPickerViewSelect3, 48, "didSelectRow 3 =0"},
        {CustomPickerKind::Touch, 6, &customPickerViewSelect, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        out_.records.clear();
        *c.store = -1;
        CustomPicker picker(c.kind, CGRectMake(0, 0, 320, 216));
        testing::internal::CaptureStdout();
        picker.spinToRow(c.row, 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.trace);
        EXPECT_EQ(*c.store, c.row);
        if (c.sent < 0) {
            EXPECT_TRUE(out_.records.empty());
        } else {
            ASSERT_EQ(out_.records.size(), 1u);
            EXPECT_EQ(out_.records[0][1], 0x1D);  // selection 0: mode nibble 1, command index 13
            EXPECT_EQ(out_.records[0][2], c.sent);
        }
    }
}

TEST_F(PickerTest, ACommandCarriesTheChannelSelection) {
    BSModeA = 1;
    BSModeB = 2;
    CustomPicker picker(CustomPickerKind::BS, CGRectMake(0, 0, 320, 216));
    testing::internal::CaptureStdout();
    picker.spinToRow(3, 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(out_.records.size(), 1u);
    EXPECT_EQ(out_.records[0][1] >> 4, 7);
    EXPECT_EQ(out_.records[0][2], 35);
}

TEST_F(PickerTest, TheTablesRowsAndSizes) {
    struct Case {
        CustomPickerKind kind;
        int rows;
        double width;
        const char* fallback;
        const char* lastCaption;
    };
    for (const Case& c : {Case{CustomPickerKind::Touch, 8, 200, "Touch", "Brain Rhythm"},
                          Case{CustomPickerKind::BS, 6, 300, "color", "RO zIvedi BS1..8"},
                          Case{CustomPickerKind::Rotation, 6, 300, "color", "RO zIvedi : X,Y,Z Rotation"}}) {
        CustomPicker picker(c.kind, CGRectMake(0, 0, 320, 216));
        EXPECT_EQ(picker.numberOfComponents(), 1);
        EXPECT_EQ(picker.numberOfRowsInComponent(0), c.rows);
        EXPECT_EQ(picker.numberOfRowsInComponent(1), 0);
        EXPECT_EQ(picker.widthForComponent(0), c.width);
        EXPECT_EQ(picker.rowHeightForComponent(0), 44);
        EXPECT_EQ(picker.pickerView_titleForRow(picker, 0, 0), c.fallback);
        EXPECT_EQ(picker.pickerViews().back()->title(), c.lastCaption);
        EXPECT_EQ(picker.pickerView_viewForRow(picker, 0, 1), nullptr);
        EXPECT_EQ(picker.pickerView_viewForRow(picker, c.rows, 0), nullptr);
        // A picker opens on row 0 whatever row is stored.
        EXPECT_EQ(picker.selectedRowInComponent(0), 0);
    }
}

TEST_F(PickerTest, ANewTouchPickerResetsTheStoredRow) {
    {
        CustomPicker first(CustomPickerKind::Touch, CGRectMake(0, 0, 320, 216));
        first.spinToRow(6, 0);  // "Control"
        EXPECT_EQ(customPickerViewSelect, 6);
    }
    customPickerViewSelect2 = 4;
    CustomPicker second(CustomPickerKind::Touch, CGRectMake(0, 0, 320, 216));
    EXPECT_EQ(customPickerViewSelect, 0);
    // The other pickers keep theirs.
    CustomPicker bs(CustomPickerKind::BS, CGRectMake(0, 0, 320, 216));
    EXPECT_EQ(customPickerViewSelect2, 4);
}

TEST_F(PickerTest, ACaptionShrinksTo16PointsThenIsCutAtItsTail) {
    CustomView row(300);
    EXPECT_EQ(row.frame(), CGRectMake(0, 0, 300, 44));
    row.setTitle("Non");
    auto fits = row.captionLayout(300);
    EXPECT_EQ(fits.fontSize, 18);
    EXPECT_EQ(fits.text, "Non");
    EXPECT_EQ(fits.x, 20);  // no image: the caption starts after the image's margins
    row.setTitle("WaterfallBS, ROzIvedi:Rotation and a good deal more");
    auto cut = row.captionLayout(300);
    EXPECT_EQ(cut.fontSize, 16);
    EXPECT_LT(cut.text.size(), row.title().size());
    EXPECT_TRUE(cut.text.ends_with("…"));
    EXPECT_LE(phone::textSize(cut.text, phone::Font::systemFontOfSize(16)).width, 300);
}

TEST_F(PickerTest, TheScreenOpensOnTouchAndEachSegmentShowsItsPicker) {
    auto screen = showScreen();
    EXPECT_EQ(screen->title(), "Touch & Channel");
    EXPECT_EQ(screen->currentPicker(), screen->customPickerView());
    EXPECT_EQ(screen->buttonBarSegmentedControl()->selectedSegmentIndex(), 0);
    // Below the navigation bar: the segments whole, the selection line between them and the
    // pickers, nothing over anything else.
    EXPECT_EQ(screen->myPickerView()->frame(), CGRectMake(0, 72, 320, 216));
    EXPECT_EQ(screen->label()->frame(), CGRectMake(20, 42, 280, 30));
    const phone::Rect segmentsInView =
        screen->buttonBarSegmentedControl()->convertRectToView(screen->buttonBarSegmentedControl()->bounds(), screen->view());
    EXPECT_EQ(segmentsInView, CGRectMake(20, 6, 300, 30));
    EXPECT_LE(segmentsInView.maxY(), screen->label()->frame().minY());
    auto* segments = screen->buttonBarSegmentedControl();
    const std::pair<int, phone::PickerView*> order[] = {{2, screen->customPickerView2()},
                                                        {3, screen->customPickerView3()},
                                                        {1, screen->myPickerView()},
                                                        {0, screen->customPickerView()}};
    for (auto [segment, picker] : order) {
        segments->tapSegment(segment);
        EXPECT_EQ(screen->currentPicker(), picker) << segment;
        int shown = 0;
        for (phone::PickerView* p : {static_cast<phone::PickerView*>(screen->customPickerView()), screen->myPickerView(),
                                     static_cast<phone::PickerView*>(screen->customPickerView2()),
                                     static_cast<phone::PickerView*>(screen->customPickerView3())})
            shown += p->isHidden() ? 0 : 1;
        EXPECT_EQ(shown, 1);
    }
    // Leaving and coming back opens on "Touch" again.
    segments->tapSegment(1);
    screen->viewWillDisappear(false);
    EXPECT_TRUE(screen->myPickerView()->isHidden());
    screen->viewWillAppear(false);
    EXPECT_EQ(screen->currentPicker(), screen->customPickerView());
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
}

TEST_F(PickerTest, TheChannelPickerSetsTheSelectionSendsItAndSavesOnLeaving) {
    auto screen = showScreen();
    screen->buttonBarSegmentedControl()->tapSegment(1);
    auto* channel = screen->myPickerView();
    EXPECT_EQ(channel->widthForComponent(0), 240);
    EXPECT_EQ(channel->widthForComponent(1), 40);
    EXPECT_EQ(channel->rowHeightForComponent(1), 40);
    EXPECT_EQ(channel->numberOfRowsInComponent(1), 4);
    channel->spinToRow(1, 0);
    channel->spinToRow(2, 1);
    EXPECT_EQ(screen->label()->text(), "COHERENCE - 2");
    EXPECT_EQ(BSModeA, 1);
    EXPECT_EQ(BSModeB, 2);
    ASSERT_EQ(out_.records.size(), 2u);
    EXPECT_EQ(out_.records[0][1], 0x5D);  // "COHERENCE", "0": selection 4
    EXPECT_EQ(out_.records[0][2], 20);
    EXPECT_EQ(out_.records[1][1], 0x7D);
    EXPECT_EQ(out_.records[1][2], 22);
    EXPECT_EQ(fileValue("BSModeAKey"), "?");  // not written yet
    // Another picker clears the line.
    screen->buttonBarSegmentedControl()->tapSegment(2);
    EXPECT_EQ(screen->label()->text(), "");
    screen->viewWillDisappear(false);
    EXPECT_EQ(fileValue("BSModeAKey"), "1");
    EXPECT_EQ(fileValue("BSModeBKey"), "2");
}

TEST_F(PickerTest, TouchesSpinAWheel) {
    auto screen = showScreen();
    screen->buttonBarSegmentedControl()->tapSegment(1);
    auto* channel = screen->myPickerView();
    const phone::Rect band = channel->selectionBand();
    // A tap one row below the band, in the digits' column.
    phone::Point below = channel->convertToScreen({262, band.origin.y + band.size.height + 20});
    phone::Screen::main().tap(below);
    EXPECT_EQ(channel->selectedRowInComponent(1), 1);
    EXPECT_EQ(screen->label()->text(), "CHANNEL - 1");
}

TEST_F(PickerTest, PicturesOfThePickerScreen) {
    auto screen = showScreen();
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "picker-touch.png"), 2.0));
    screen->buttonBarSegmentedControl()->tapSegment(1);
    screen->myPickerView()->spinToRow(1, 0);
    screen->myPickerView()->spinToRow(2, 1);
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "picker-channel.png"), 2.0));
    screen->buttonBarSegmentedControl()->tapSegment(3);
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "picker-rotation.png"), 2.0));
}

// The runtime's segmented control and picker, as any screen uses them.
TEST_F(PickerTest, ASegmentedControlSendsOnlyOnAChange) {
    phone::SegmentedControl segments({"A", "B", "C"}, CGRectMake(0, 0, 300, 30));
    int changes = 0;
    segments.addTarget([&](phone::Control*) { ++changes; }, phone::ControlEventValueChanged);
    segments.setSelectedSegmentIndex(1);  // code: nothing sent
    segments.tapSegment(1);               // the selected one: nothing
    segments.tapSegment(2);
    segments.tapSegment(7);  // no such segment
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(segments.selectedSegmentIndex(), 2);
    segments.setSelectedSegmentIndex(9);
    EXPECT_EQ(segments.selectedSegmentIndex(), phone::SegmentedControl::kNoSegment);
    EXPECT_EQ(segments.segmentFrame(1), CGRectMake(100, 0, 100, 30));
}
