#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/appkit/appkit.h"

using namespace platform;

TEST(ControlText, NumbersReadFromTextAsTheWindowSystemDoes) {
    struct Case {
        const char* text;
        int i;
        double d;
    } cases[] = {
        {"42", 42, 42},
        {"  -7abc", -7, -7},
        {"+3.5", 3, 3.5},
        {"abc", 0, 0},
        {"", 0, 0},
        {"1e3", 1, 1000},
        {".5", 0, 0.5},
        {"-", 0, 0},
        {"99999999999", INT_MAX, 99999999999.0},
        {"-99999999999", INT_MIN, -99999999999.0},
        {"12,5", 12, 12},
        {"3e", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextField field;
        field.setStringValue(c.text);
        EXPECT_EQ(field.intValue(), c.i);
        EXPECT_DOUBLE_EQ(field.doubleValue(), c.d);
    }
}

TEST(ControlText, NumbersWrittenAsShortestText) {
    TextField field;
    field.setDoubleValue(0.1);
    EXPECT_EQ(field.stringValue(), "0.1");
    field.setFloatValue(0.1f);
    EXPECT_EQ(field.stringValue(), "0.1");
    field.setIntValue(-12);
    EXPECT_EQ(field.stringValue(), "-12");
    field.setDoubleValue(3);
    EXPECT_EQ(field.stringValue(), "3");
    // Never in scientific notation, however large or small.
    const std::pair<double, const char*> fixed[] = {{1e6, "1000000"},
                                                    {432000, "432000"},
                                                    {1e-5, "0.00001"},
                                                    {-2.5e-7, "-0.00000025"},
                                                    {1e20, "100000000000000000000"}};
    for (const auto& [value, text] : fixed) {
        field.setDoubleValue(value);
        EXPECT_EQ(field.stringValue(), text);
    }
    field.setFloatValue(1e-5f);
    EXPECT_EQ(field.stringValue(), "0.00001");
    EXPECT_EQ(field.doubleValue(), 0.00001);

    Slider slider(Rect{}, 0, 1e12);
    slider.setDoubleValue(1e11);
    EXPECT_EQ(slider.intValue(), INT_MAX);  // saturates instead of overflowing
    slider.setDoubleValue(NAN);
    EXPECT_EQ(slider.intValue(), 0);
}

TEST(Controls, TargetActionPassesTheSenderAndSkipsDisabledControls) {
    struct Owner {
        Control* last = nullptr;
        int calls = 0;
        void samplingF(Control* sender) {
            last = sender;
            ++calls;
        }
    } owner;
    Button button(NSMakeRect(10, 10, 80, 20), "Start");
    button.setAction(&owner, &Owner::samplingF);
    button.performClick();
    EXPECT_EQ(owner.last, &button);
    button.setEnabled(false);
    button.performClick();
    EXPECT_FALSE(button.sendAction());
    EXPECT_EQ(owner.calls, 1);
}

TEST(Controls, ButtonStatesByType) {
    CheckBox box(Rect{}, "Loop");
    int actions = 0;
    box.setAction([&](Control* s) {
        ++actions;
        EXPECT_EQ(static_cast<Button*>(s)->state(), box.state());
    });
    box.performClick();
    EXPECT_EQ(box.state(), NSOnState);
    EXPECT_EQ(box.intValue(), 1);
    box.performClick();
    EXPECT_EQ(box.state(), NSOffState);
    EXPECT_EQ(actions, 2);
    box.setState(7);
    EXPECT_EQ(box.state(), NSOnState);  // any non-zero state is on
    box.setState(NSMixedState);
    EXPECT_EQ(box.state(), NSOnState);  // mixed only when allowed
    box.setAllowsMixedState(true);
    box.setState(NSMixedState);
    EXPECT_EQ(box.state(), NSMixedState);

    Button radio(Rect{}, "A", ButtonType::Radio);
    radio.performClick();
    radio.performClick();
    EXPECT_EQ(radio.state(), NSOnState);  // radio buttons only turn on

    Button push(Rect{}, "Go");
    push.performClick();
    EXPECT_EQ(push.state(), NSOffState);
}

TEST(Controls, PopUpKeepsTitlesUniqueAndSelectionConsistent) {
    PopUpButton pop;
    EXPECT_EQ(pop.indexOfSelectedItem(), -1);
    EXPECT_EQ(pop.titleOfSelectedItem(), "");
    pop.addItemsWithTitles({"128", "256", "512"});
    EXPECT_EQ(pop.indexOfSelectedItem(), 0);
    pop.selectItemAtIndex(2);
    pop.addItemWithTitle("128");  // moves to the end
    EXPECT_EQ(pop.itemTitles(), (std::vector<std::string>{"256", "512", "128"}));
    EXPECT_EQ(pop.titleOfSelectedItem(), "512");
    pop.removeItemAtIndex(0);
    EXPECT_EQ(pop.titleOfSelectedItem(), "512");
    pop.selectItemAtIndex(9);
    EXPECT_EQ(pop.indexOfSelectedItem(), -1);
    pop.selectItemWithTitle("128");
    EXPECT_EQ(pop.intValue(), 1);
    pop.removeItemAtIndex(1);
    EXPECT_EQ(pop.titleOfSelectedItem(), "512");  // the selection moves to a remaining item
    pop.removeAllItems();
    EXPECT_EQ(pop.indexOfSelectedItem(), -1);
}

TEST(Controls, APopUpThatKeepsRepeatedTitlesKeepsEveryItemByIndex) {
    PopUpButton pop;
    pop.setKeepsRepeatedTitles(true);
    pop.addItemsWithTitles({"CH 1", "---", "---", "---", "---", "---"});
    ASSERT_EQ(pop.numberOfItems(), 6);
    pop.itemAtIndex(1)->setTag(1);
    pop.itemAtIndex(5)->setTag(5);
    pop.selectItemAtIndex(5);
    pop.insertItemWithTitle("---", 0);
    EXPECT_EQ(pop.numberOfItems(), 7);
    EXPECT_EQ(pop.selectedTag(), 5);  // the selection stays on its item
    EXPECT_EQ(pop.itemAtIndex(2)->tag(), 1);
    // A title lookup finds the first of the repeated items.
    EXPECT_EQ(pop.indexOfItemWithTitle("---"), 0);
}

TEST(Controls, AHeaderClickSelectsItsColumnAndTellsTheDelegate) {
    TableView table;
    table.addTableColumn("name", "Name");
    table.addTableColumn("size", "Size");
    table.numberOfRowsInTableView = [] { return 3; };
    std::vector<std::pair<std::string, int>> clicks;
    table.didClickTableColumn = [&](TableView& t, const TableColumn& c) {
        clicks.push_back({c.identifier, t.selectedColumn()});
    };
    int actions = 0;
    table.setAction([&](Control*) { ++actions; });
    table.clickRow(2);
    table.clickHeader(1);
    EXPECT_EQ(table.selectedColumn(), 1);
    EXPECT_EQ(table.selectedRow(), 2) << "a header click leaves the rows alone";
    table.clickHeader(5);  // no such column
    table.clickRow(0);
    EXPECT_EQ(table.selectedColumn(), -1) << "a row chosen after it clears the column";
    table.setAllowsColumnSelection(false);
    table.clickHeader(0);
    table.setEnabled(false);
    table.clickHeader(1);
    EXPECT_EQ(clicks, (std::vector<std::pair<std::string, int>>{{"size", 1}, {"name", -1}}));
    EXPECT_EQ(actions, 2) << "only row clicks send the action";
}

TEST(Controls, PopUpUserChoiceSelectsAndSendsUnlessItemDisabled) {
    PopUpButton pop;
    pop.addItemsWithTitles({"A", "B", "C"});
    pop.itemAtIndex(1)->setTag(20);
    std::vector<int> chosen;
    pop.setAction([&](Control* s) { chosen.push_back(s->intValue()); });
    pop.clickItemAtIndex(1);
    EXPECT_EQ(pop.selectedTag(), 20);
    pop.itemAtIndex(2)->setEnabled(false);
    pop.clickItemAtIndex(2);
    pop.clickItemAtIndex(7);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_TRUE(pop.selectItemWithTag(20));
    EXPECT_FALSE(pop.selectItemWithTag(99));
}

TEST(Controls, SliderClampsAndSnapsToTicks) {
    Slider s(NSMakeRect(0, 0, 20, 100), 10, 20, 0);
    EXPECT_EQ(s.doubleValue(), 10);
    EXPECT_TRUE(s.isVertical());
    s.setDoubleValue(25);
    EXPECT_EQ(s.doubleValue(), 20);
    s.setNumberOfTickMarks(5);
    s.setAllowsTickMarkValuesOnly(true);
    s.setDoubleValue(13.6);
    EXPECT_EQ(s.doubleValue(), 12.5);
    s.setMaxValue(11);
    EXPECT_LE(s.doubleValue(), 11);
}

TEST(Controls, StepperWrapsOrStops) {
    Stepper st(Rect{}, 0, 3, 1);
    int actions = 0;
    st.setAction([&](Control*) { ++actions; });
    st.clickDown();
    EXPECT_EQ(st.intValue(), 3);  // wraps to the top
    st.clickUp();
    EXPECT_EQ(st.intValue(), 0);
    st.setValueWraps(false);
    st.clickDown();
    EXPECT_EQ(st.intValue(), 0);
    EXPECT_EQ(actions, 3);
}

TEST(Controls, IndicatorsClampToTheirRange) {
    LevelIndicator level(Rect{}, 0, 10);
    level.setDoubleValue(12);
    EXPECT_EQ(level.doubleValue(), 10);
    level.setDoubleValue(-1);
    EXPECT_EQ(level.doubleValue(), 0);
    ProgressIndicator progress;
    progress.incrementBy(30);
    progress.incrementBy(90);
    EXPECT_EQ(progress.doubleValue(), 100);
}

TEST(Controls, TextFieldUserEditSendsActionOnlyWhenEditable) {
    TextField field(Rect{}, "5");
    int actions = 0;
    field.setAction([&](Control* s) { actions += s->intValue(); });
    field.userEdit("7");
    EXPECT_EQ(actions, 7);
    auto label = TextField::label(Rect{}, "Battery");
    label->setAction([&](Control*) { ++actions; });
    label->userEdit("x");
    EXPECT_EQ(label->stringValue(), "Battery");
    EXPECT_EQ(actions, 7);
}

TEST(Controls, MatrixRadioSelectionAndTags) {
    Matrix m(NSMakeRect(0, 0, 100, 60), 3, 2);
    EXPECT_EQ(m.selectedRow(), 0);
    EXPECT_EQ(m.selectedColumn(), 0);
    int lastTag = -5;
    m.setAction([&](Control* s) {
        auto* mm = static_cast<Matrix*>(s);
        lastTag = mm->selectedCell()->tag();
    });
    m.clickCellAtRow(2, 1);
    EXPECT_EQ(lastTag, 5);
    int on = 0;
    for (auto& c : m.cells()) on += c->state();
    EXPECT_EQ(on, 1);
    m.deselectAllCells();
    EXPECT_EQ(m.selectedRow(), 2);  // a radio matrix keeps its selection
    EXPECT_TRUE(m.selectCellWithTag(1));
    EXPECT_EQ(m.selectedRow(), 0);
    EXPECT_EQ(m.selectedColumn(), 1);
    EXPECT_EQ(m.intValue(), 1);
    m.clickCellAtRow(5, 0);  // out of range: nothing
    EXPECT_EQ(m.intValue(), 1);
}

TEST(Controls, TabViewAsksAndTellsAndHidesOtherPages) {
    TabView tabs(NSMakeRect(0, 0, 300, 200));
    View* analysis = tabs.addTabViewItem("analysis", "Analysis");
    View* display = tabs.addTabViewItem("display", "Display");
    EXPECT_EQ(tabs.indexOfSelectedTabViewItem(), 0);
    std::vector<std::string> log;
    tabs.shouldSelect = [&](TabView&, int i) { return i != 2; };
    tabs.didSelect = [&](TabView& t, int i) { log.push_back(t.tabViewItemAtIndex(i)->identifier); };
    tabs.addTabViewItem("locked", "Locked");
    tabs.clickTabAtIndex(1);
    tabs.clickTabAtIndex(2);
    EXPECT_EQ(log, std::vector<std::string>{"display"});
    EXPECT_TRUE(analysis->isHidden());
    EXPECT_FALSE(display->isHidden());
    tabs.selectTabViewItemWithIdentifier("analysis");
    EXPECT_EQ(tabs.selectedTabViewItem()->label, "Analysis");
}

TEST(Controls, TableViewReadsItsDataSourceAndWritesEdits) {
    std::vector<std::string> names = {"a.aiff", "b.aiff", "c.aiff"};
    TableView table;
    table.addTableColumn("name", "Name", 120, true);
    table.addTableColumn("n", "#");
    table.numberOfRowsInTableView = [&] { return static_cast<int>(names.size()); };
    table.objectValueForTableColumn = [&](const TableColumn& c, int row) {
        return c.identifier == "name" ? names[static_cast<size_t>(row)] : std::to_string(row);
    };
    table.setObjectValue = [&](std::string_view v, const TableColumn&, int row) {
        names[static_cast<size_t>(row)] = v;
    };
    int changes = 0, doubles = 0;
    table.selectionDidChange = [&](TableView&) { ++changes; };
    table.doubleAction = [&](Control*) { ++doubles; };
    EXPECT_EQ(table.textAt(0, 1), "b.aiff");
    EXPECT_EQ(table.textAt(1, 2), "2");
    EXPECT_EQ(table.textAt(0, 3), "");
    table.clickRow(2);
    EXPECT_EQ(table.selectedRow(), 2);
    table.doubleClickRow(2);
    EXPECT_EQ(doubles, 1);
    table.userEdit(0, 0, "z.aiff");
    table.userEdit(1, 0, "9");  // not editable
    EXPECT_EQ(names[0], "z.aiff");
    names.pop_back();
    table.reloadData();
    EXPECT_EQ(table.selectedRow(), -1);
    EXPECT_EQ(changes, 2);
}

TEST(Menus, ItemsWithStateTagsAndSubmenus) {
    Menu main;
    Menu* file = main.addSubmenu("File");
    int fired = 0;
    MenuItem* save = file->addItem(
        "Save", [&](Control* s) { fired += static_cast<MenuItem*>(s)->tag(); }, "s");
    save->setTag(4);
    file->addSeparator();
    MenuItem* loop = file->addItem("Loop");
    loop->setState(NSOnState);
    EXPECT_EQ(main.findItem("Loop"), loop);
    EXPECT_EQ(file->indexOfItemWithTag(4), 0);
    EXPECT_TRUE(file->performActionForItemAtIndex(0));
    EXPECT_FALSE(file->performActionForItemAtIndex(1));  // separator
    save->setEnabled(false);
    EXPECT_FALSE(file->performActionForItemAtIndex(0));
    EXPECT_EQ(fired, 4);
    EXPECT_EQ(loop->intValue(), 1);
    EXPECT_EQ(file->supermenuItem()->title(), "File");
}

TEST(Controls, ColorWellPickSendsActionOnlyWhenEnabled) {
    ColorWell well(NSMakeRect(0, 0, 40, 22));
    EXPECT_EQ(well.color(), Color::white());
    std::vector<Color> picked;
    well.setAction([&](Control* s) { picked.push_back(static_cast<ColorWell*>(s)->color()); });
    well.setColor({0.5, 0, 0, 1});  // code: no action
    well.userPick({0, 1, 0, 0.5});
    well.setEnabled(false);
    well.userPick({0, 0, 1, 1});
    EXPECT_EQ(picked, (std::vector<Color>{{0, 1, 0, 0.5}}));
    EXPECT_EQ(well.color(), (Color{0, 1, 0, 0.5}));
}

TEST(Controls, ScrollViewShowsTheDocumentsTopAndKeepsScrollingInside) {
    ScrollView scroll(NSMakeRect(0, 0, 200, 100));
    auto doc = std::make_unique<View>(NSMakeRect(0, 0, 150, 400));
    View* d = scroll.setDocumentView(std::move(doc));
    // Taller than the view: a vertical scroller only, and the top 100 points in sight.
    EXPECT_TRUE(scroll.hasVerticalScroller());
    EXPECT_FALSE(scroll.hasHorizontalScroller());
    EXPECT_EQ(scroll.contentRect(), NSMakeRect(0, 0, 185, 100));
    EXPECT_EQ(scroll.documentVisibleRect(), NSMakeRect(0, 300, 185, 100));
    EXPECT_EQ(d->frame().origin, NSMakePoint(0, -300));
    scroll.scrollByLines(0, -2);  // down 40 points
    EXPECT_EQ(scroll.documentVisibleRect().origin, NSMakePoint(0, 260));
    scroll.scrollToPoint({50, -80});  // kept inside
    EXPECT_EQ(scroll.documentVisibleRect().origin, NSMakePoint(0, 0));
    EXPECT_EQ(d->frame().origin, NSMakePoint(0, 0));
    // Growing the view keeps the visible corner; at full height nothing scrolls.
    scroll.setFrame(NSMakeRect(0, 0, 200, 400));
    EXPECT_FALSE(scroll.hasVerticalScroller());
    EXPECT_EQ(d->frame().origin, NSMakePoint(0, 0));

    // Wider and taller: both scrollers, each taking room from the other way.
    ScrollView both(NSMakeRect(0, 0, 100, 100));
    both.setDocumentView(std::make_unique<View>(NSMakeRect(0, 0, 300, 90)));
    EXPECT_TRUE(both.hasHorizontalScroller());
    EXPECT_TRUE(both.hasVerticalScroller()) << "90 points do not fit above a scroller";
    EXPECT_EQ(both.contentRect(), NSMakeRect(0, 15, 85, 85));
    // A short document hangs from the top.
    ScrollView shortOne(NSMakeRect(0, 0, 100, 100));
    View* small = shortOne.setDocumentView(std::make_unique<View>(NSMakeRect(0, 0, 50, 40)));
    EXPECT_EQ(small->frame().origin, NSMakePoint(0, 60));
}
