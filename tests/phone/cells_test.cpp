// The table cells with a control and a name, a text view, a text field and an explanation.
#include <gtest/gtest.h>

#include "tests/phone/fixture.h"
#include "phone/screens/cells.h"

using namespace pulvane;
using phone::CGRectMake;

class CellsTest : public PhoneTest {};

TEST_F(CellsTest, ADisplayCellShowsOnlyItsLatestControlAtTheRight) {
    DisplayCell cell(CGRectMake(0, 0, 300, 44), kDisplayCell_ID);
    EXPECT_EQ(cell.selectionStyle(), phone::TableViewCellSelectionStyle::None);
    cell.nameLabel()->setText("Sound Switch");
    auto first = phone::make<phone::Switch>();
    auto second = phone::make<phone::Switch>();
    cell.setView(first);
    cell.setView(second);
    cell.layoutIfNeeded();
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->superview(), cell.contentView());
    EXPECT_EQ(cell.contentView()->subviews().size(), 2u);  // the name and one control
    EXPECT_EQ(second->frame(), CGRectMake(300 - 94 - 8, 9, 94, 27));  // (44 - 27) / 2 rounded
    EXPECT_EQ(cell.nameLabel()->frame(), CGRectMake(8, 12, 300, 25));
    // A page control is made 160 wide first.
    auto pages = phone::make<phone::PageControl>(CGRectMake(0, 0, 20, 36));
    cell.setView(pages);
    cell.layoutIfNeeded();
    EXPECT_EQ(pages->frame(), CGRectMake(300 - 160 - 8, 4, 160, 36));
    // Selecting the cell highlights its name.
    cell.setSelected(true, false);
    EXPECT_TRUE(cell.nameLabel()->isHighlighted());
}

TEST_F(CellsTest, TextViewCellsKeepAMarginOrTheirFrameWhenTooNarrow) {
    const struct {
        double width;
        phone::Rect frame;
    } rows[] = {
        {300, CGRectMake(8, 8, 284, 84)},
        {17, CGRectMake(8, 8, 1, 84)},
        {16, CGRectMake(1, 2, 3, 4)},  // kept
        {10, CGRectMake(1, 2, 3, 4)},  // kept
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        CellTextView cell(CGRectMake(0, 0, row.width, 100), kCellTextView_ID);
        auto text = phone::make<phone::TextView>(CGRectMake(1, 2, 3, 4));
        cell.setView(text);
        cell.layoutIfNeeded();
        EXPECT_EQ(text->frame(), row.frame);
    }
    SourceCell source(CGRectMake(0, 0, 300, 30), kSourceCell_ID);
    source.layoutIfNeeded();
    EXPECT_EQ(source.sourceLabel()->frame(), CGRectMake(0, 0, 300, 30));
    EXPECT_EQ(source.sourceLabel()->textAlignment(), phone::TextAlignment::Center);
    EXPECT_EQ(source.sourceLabel()->font(), phone::Font::systemFontOfSize(12));
}

TEST_F(CellsTest, ATextFieldCellAsksItsDelegateAndTellsTheEndOfEditing) {
    struct Watcher : EditableTableViewCellDelegate {
        bool allow = true;
        int ended = 0;
        bool cellShouldBeginEditing(EditableTableViewCell&) override { return allow; }
        void cellDidEndEditing(EditableTableViewCell&) override { ++ended; }
    } watcher;
    auto window = phone::make<phone::Window>(phone::Screen::main().bounds());
    auto cell = phone::make<CellTextField>(CGRectMake(0, 100, 320, 54), kCellTextField_ID);
    auto field = phone::make<phone::TextField>();
    cell->setView(field);
    cell->setDelegate(&watcher);
    window->addSubview(cell);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    EXPECT_EQ(field->delegate(), cell.get());
    EXPECT_EQ(field->frame(), CGRectMake(8, 12, 304, 30));

    watcher.allow = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    phone::Screen::main().tap({100, 125});
    EXPECT_FALSE(cell->isInlineEditing());
    EXPECT_FALSE(field->isEditing());

    watcher.allow = true;
    phone::Screen::main().tap({100, 125});
    EXPECT_TRUE(cell->isInlineEditing());
    phone::Screen::main().typeText("Pulvane");
    // Return stops the editing: the field's end and the cell's own, so the delegate hears two.
    phone::Screen::main().pressReturn();
    EXPECT_FALSE(cell->isInlineEditing());
    EXPECT_EQ(watcher.ended, 2);
    EXPECT_EQ(field->text(), "Pulvane");
    // A cell without a delegate edits freely.
    cell->setDelegate(nullptr);
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(cell->isInlineEditing());
}
