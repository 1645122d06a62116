// The column browser over a small fixed tree, and the combo box: selection opening the next
// column, paths, multiple selection, disabled rows, the actions; picked and typed values.
#include <gtest/gtest.h>

#include <map>

#include "platform/appkit/browser.h"
#include "platform/appkit/combo_box.h"

namespace {

// Folders end in "/".
const std::map<std::string, std::vector<std::string>> kTree = {
    {"/", {"a/", "b/", "file"}},
    {"/a", {"x/", "y"}},
    {"/a/x", {"deep"}},
    {"/b", {}},
};

struct Fixture {
    platform::Browser browser{platform::NSMakeRect(0, 0, 400, 200)};
    int actions = 0, doubles = 0;
    Fixture() {
        browser.numberOfRowsInColumn = [](platform::Browser& b, int c) {
            auto it = kTree.find(b.pathToColumn(c));
            return it == kTree.end() ? 0 : static_cast<int>(it->second.size());
        };
        browser.willDisplayCell = [](platform::Browser& b, platform::BrowserCell& cell, int r, int c) {
            std::string name = kTree.at(b.pathToColumn(c))[static_cast<size_t>(r)];
            cell.setLeaf(name.back() != '/');
            if (!cell.isLeaf()) name.pop_back();
            cell.setEnabled(name != "y");
            cell.setTitle(name);
        };
        browser.setAction([this](platform::Control*) { ++actions; });
        browser.setDoubleAction([this](platform::Control*) { ++doubles; });
        browser.setMaxVisibleColumns(2);
        browser.loadColumnZero();
    }
};

}  // namespace

TEST(Browser, SelectingABranchOpensTheNextColumnAndBuildsThePath) {
    Fixture f;
    platform::Browser& b = f.browser;
    EXPECT_EQ(b.lastColumn(), 0);
    EXPECT_EQ(b.path(), "/");
    b.clickRow(0, 0);
    EXPECT_EQ(b.lastColumn(), 1);
    b.clickRow(0, 1);
    EXPECT_EQ(b.lastColumn(), 2);
    EXPECT_EQ(b.firstVisibleColumn(), 1);  // two columns shown: the new one comes into sight
    b.clickRow(0, 2);
    EXPECT_EQ(b.path(), "/a/x/deep");
    EXPECT_EQ(b.pathToColumn(2), "/a/x");
    EXPECT_EQ(b.pathToColumn(0), "/");
    EXPECT_EQ(b.lastColumn(), 2);  // a leaf opens nothing
    EXPECT_EQ(f.actions, 3);

    b.clickRow(2, 0);  // a row further left drops the columns right of it
    EXPECT_EQ(b.lastColumn(), 0);
    EXPECT_EQ(b.path(), "/file");
    EXPECT_EQ(b.firstVisibleColumn(), 0);

    b.clickRow(1, 0);  // an empty folder still opens an empty column
    EXPECT_EQ(b.lastColumn(), 1);
    EXPECT_EQ(b.numberOfRowsInLoadedColumn(1), 0);
}

TEST(Browser, MultipleSelectionDisabledRowsAndTheDoubleAction) {
    Fixture f;
    platform::Browser& b = f.browser;
    b.clickRow(0, 0);
    b.clickRow(1, 1);  // "y" is disabled
    EXPECT_EQ(b.selectedColumn(), 0);
    EXPECT_EQ(f.actions, 1);

    b.clickRow(1, 0, true);  // no multiple selection: a plain click
    EXPECT_EQ(b.selectedCells().size(), 1u);
    b.setAllowsMultipleSelection(true);
    b.clickRow(0, 0, true);
    ASSERT_EQ(b.selectedCells().size(), 2u);
    EXPECT_EQ(b.lastColumn(), 0);  // several rows open no column
    EXPECT_EQ(b.path(), "/a");     // the first selected
    b.clickRow(1, 0, true);        // one left: its column opens again
    EXPECT_EQ(b.selectedCells().size(), 1u);
    EXPECT_EQ(b.lastColumn(), 1);

    b.doubleClickRow(2, 0);
    EXPECT_EQ(f.doubles, 1);
    EXPECT_EQ(b.path(), "/file");
    b.setEnabled(false);
    b.doubleClickRow(0, 0);
    EXPECT_EQ(f.doubles, 1);
}

TEST(ComboBox, PickedItemsAndTypedTexts) {
    platform::ComboBox box({}, {"General", "Font"});
    int actions = 0;
    box.setAction([&](platform::Control*) { ++actions; });
    EXPECT_EQ(box.indexOfSelectedItem(), -1);
    box.userSelectItem(1);
    EXPECT_EQ(box.stringValue(), "Font");
    EXPECT_EQ(box.objectValueOfSelectedItem(), "Font");
    box.userEdit("mine");
    EXPECT_EQ(box.indexOfSelectedItem(), 1);  // typing leaves the selection
    EXPECT_EQ(box.stringValue(), "mine");
    box.userSelectItem(5);  // past the list: nothing
    EXPECT_EQ(actions, 2);
    box.selectItemAtIndex(-1);
    EXPECT_EQ(box.indexOfSelectedItem(), -1);
    EXPECT_EQ(box.itemObjectValueAtIndex(9), "");
}
