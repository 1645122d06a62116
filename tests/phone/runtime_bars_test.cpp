// The runtime's bar items and toolbars, the text field's clear button, the editing-mode
// item, and the UTF-8 check that text from outside passes before it is shown or sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/runtime/controller.h"
#include "phone/runtime/controls.h"
#include "phone/runtime/picker.h"
#include "phone/runtime/text.h"
#include "tests/phone/fixture.h"

using phone::CGRectMake;

class RuntimeBarsTest : public PhoneTest {};

TEST_F(RuntimeBarsTest, ToolbarItemsShareTheRoomLeftAcrossFlexibleSpaces) {
    auto item = [](std::string title) {
        return std::make_shared<phone::BarButtonItem>(std::move(title), phone::BarButtonItemStyle::Bordered);
    };
    auto flexible = [] { return std::make_shared<phone::BarButtonItem>(phone::BarButtonSystemItem::FlexibleSpace); };
    auto fixed = std::make_shared<phone::BarButtonItem>(phone::BarButtonSystemItem::FixedSpace);
    fixed->setWidth(40);
    auto sw = phone::make<phone::Switch>(CGRectMake(0, 0, 94, 27));

    phone::Toolbar bar(CGRectMake(0, 0, 320, 44));
    // One item between two spaces sits in the middle.
    auto middle = item("Middle");
    bar.setItems({flexible(), middle, flexible()});
    const phone::Rect m = bar.itemFrame(1);
    EXPECT_NEAR(m.midX(), 160, 1);
    EXPECT_EQ(m.size.height, 30);
    EXPECT_EQ(m.minY(), 7);
    // A space pushes the last item to the right edge; a fixed space keeps its width; a
    // custom view is placed as an item and shows as the bar's subview.
    auto last = item("Last");
    bar.setItems({std::make_shared<phone::BarButtonItem>(sw), fixed, flexible(), last});
    EXPECT_EQ(sw->superview(), &bar);
    EXPECT_EQ(sw->frame().minX(), 6);
    EXPECT_EQ(bar.itemFrame(1).minX(), 6 + 94 + 10);
    EXPECT_EQ(bar.itemFrame(1).size.width, 40);
    EXPECT_NEAR(bar.itemFrame(3).maxX(), 320 - 6, 1);
    // Replacing the items takes the old custom view out of the bar.
    bar.setItems({last});
    EXPECT_EQ(sw->superview(), nullptr);
    // Too many items for the bar: the spaces shrink to nothing, never below.
    bar.setItems({item(std::string(60, 'w')), flexible(), item("x")});
    EXPECT_EQ(bar.itemFrame(1).size.width, 0);
    EXPECT_EQ(bar.sizeThatFits({320, 0}), (phone::Size{320, 44}));
}

TEST_F(RuntimeBarsTest, TheClearButtonEmptiesAFieldOnlyWhileItShows) {
    auto shared = phone::make<phone::Window>(phone::Screen::main().bounds());
    auto field = phone::make<phone::TextField>(CGRectMake(20, 100, 200, 30));
    shared->addSubview(field);
    shared->makeKeyAndVisible();
    int changes = 0;
    field->addTarget([&](phone::Control*) { ++changes; }, phone::ControlEventEditingChanged);
    field->setText("abc");
    field->setClearButtonMode(phone::TextFieldViewMode::WhileEditing);
    EXPECT_TRUE(field->clearButtonRect().isEmpty()) << "not while the field is not being edited";
    ASSERT_TRUE(field->becomeFirstResponder());
    const phone::Rect clear = field->clearButtonRect();
    ASSERT_FALSE(clear.isEmpty());
    EXPECT_LE(clear.maxX(), 200);
    phone::Screen::main().tap(field->convertToScreen({clear.midX(), clear.midY()}));
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(field->isEditing()) << "clearing keeps the keyboard";
    EXPECT_TRUE(field->clearButtonRect().isEmpty()) << "an empty field shows no clear button";
}

TEST_F(RuntimeBarsTest, TheEditItemTogglesEditingAndItsTitle) {
    phone::ViewController screen;
    auto edit = screen.editButtonItem();
    EXPECT_EQ(edit, screen.editButtonItem()) << "made once";
    EXPECT_EQ(edit->title(), "Edit");
    edit->tap();
    EXPECT_TRUE(screen.isEditing());
    EXPECT_EQ(edit->title(), "Done");
    EXPECT_EQ(edit->style(), phone::BarButtonItemStyle::Done);
    screen.setEditing(false, false);
    EXPECT_EQ(edit->title(), "Edit");
    EXPECT_EQ(phone::barButtonSystemItemForNumber(21), phone::BarButtonSystemItem::None);
    EXPECT_EQ(phone::barButtonSystemItemForNumber(-1), phone::BarButtonSystemItem::None);
}

TEST_F(RuntimeBarsTest, TextFromOutsideIsMadeValidUTF8ByteForByte) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"},
        {"a\xffz", "a?z"},
        {"cut \xe2\x82", "cut ??"},           // a character missing its last byte
        {"\xc0\xaf", "??"},                   // an overlong slash
        {"\xed\xa0\x80", "???"},              // a surrogate half
        {"\xf4\x90\x80\x80", "????"},         // past the last character
        {"\x80 lone", "? lone"},
        {std::string("nul\0in", 6), std::string("nul\0in", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(phone::validUTF8(c.in), c.out);
    }
}
