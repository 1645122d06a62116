#include <gtest/gtest.h>

#include "platform/appkit/pasteboard.h"
#include "platform/appkit/undo.h"

using namespace platform;

TEST(UndoManager, UndoRedoGroupsAndLimits) {
    UndoManager undo;
    int value = 0;
    std::function<void(int)> setValue = [&](int v) {
        int old = value;
        value = v;
        undo.registerUndo([&, old] { setValue(old); });
    };
    setValue(1);
    undo.setActionName("One");
    undo.beginUndoGrouping();
    setValue(2);
    setValue(3);
    undo.setActionName("Two and three");
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoActionName(), "Two and three");
    undo.undo();
    EXPECT_EQ(value, 1);  // the whole group
    EXPECT_EQ(undo.redoActionName(), "Two and three");
    undo.redo();
    EXPECT_EQ(value, 3);
    undo.undo();
    undo.undo();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(value, 1);
    setValue(5);  // a new change drops the redo
    EXPECT_FALSE(undo.canRedo());

    undo.removeAllActions();
    undo.setLevelsOfUndo(2);
    for (int i = 10; i < 15; ++i) setValue(i);
    undo.undo();
    undo.undo();
    undo.undo();
    EXPECT_EQ(value, 12);
    undo.disableUndoRegistration();
    setValue(99);
    undo.enableUndoRegistration();
    EXPECT_FALSE(undo.canUndo());
}

TEST(Pasteboard, DeclaredTypesOnlyAndNamedBoardsAreSeparate) {
    Pasteboard& general = Pasteboard::generalPasteboard();
    EXPECT_EQ(&general, &Pasteboard::pasteboardWithName(NSGeneralPboard));
    int before = general.changeCount();
    general.declareTypes({NSStringPboardType});
    EXPECT_EQ(general.changeCount(), before + 1);
    EXPECT_TRUE(general.setString("ch1 12.5"));
    EXPECT_FALSE(general.setData(Data("x", 1), NSPDFPboardType));
    EXPECT_EQ(general.stringForType(), "ch1 12.5");
    EXPECT_FALSE(general.dataForType(NSPDFPboardType));
    Pasteboard& drag = Pasteboard::pasteboardWithName("drag");
    EXPECT_FALSE(drag.stringForType());
    general.clearContents();
    EXPECT_FALSE(general.stringForType());
}
