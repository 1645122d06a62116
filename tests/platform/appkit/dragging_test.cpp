// Drops onto windows without a screen: which view a drag is offered to, the order of the
// destination's calls, and what a refusal or a vanished destination does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/appkit.h"

using namespace platform;

namespace {

// A view that takes drops and writes down every call it gets.
class DropProbe final : public View, public DraggingDestination {
  public:
    DropProbe(Rect frame, std::vector<std::string>* log, std::string name, unsigned offer)
        : View(frame), log_(log), name_(std::move(name)), offer_(offer) {
        registerForDraggedTypes({NSFilenamesPboardType});
    }
    unsigned draggingEntered(const DraggingInfo& info) override {
        note("entered", info);
        return offer_;
    }
    void draggingExited(const DraggingInfo& info) override { note("exited", info); }
    bool prepareForDragOperation(const DraggingInfo& info) override {
        note("prepare", info);
        return prepare;
    }
    bool performDragOperation(const DraggingInfo& info) override {
        note("perform", info);
        if (info.pasteboard)
            if (auto names = info.pasteboard->fileNames()) files = *names;
        return true;
    }
    void concludeDragOperation(const DraggingInfo& info) override { note("conclude", info); }

    bool prepare = true;
    std::vector<std::string> files;
    Point lastLocation;

  private:
    void note(const char* what, const DraggingInfo& info) {
        lastLocation = info.location;
        log_->push_back(name_ + " " + what);
    }
    std::vector<std::string>* log_;
    std::string name_;
    unsigned offer_;
};

struct Dragging : ::testing::Test {
    void SetUp() override { Application::shared().reset(); }
    void TearDown() override { Application::shared().reset(); }

    // A titled window at (x, y) of 300 × 222 (content 300 × 200), shown.
    Window& window(double x, double y, std::string title) {
        windows.push_back(std::make_unique<Window>(NSMakeRect(x, y, 300, 222), NSStandardWindowMask, title));
        windows.back()->orderFront();
        return *windows.back();
    }
    Pasteboard& files(const std::vector<std::string>& paths) {
        Pasteboard& board = Pasteboard::pasteboardWithName(NSDragPboard);
        board.declareTypes({NSFilenamesPboardType});
        board.setFileNames(paths);
        return board;
    }
    std::vector<std::unique_ptr<Window>> windows;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(Dragging, TheDeepestRegisteredViewUnderThePointTakesTheDrop) {
    Window& w = window(100, 100, "Host");
    auto* outer = w.contentView().add<DropProbe>(NSMakeRect(0, 0, 300, 200), &log, "outer", NSDragOperationCopy);
    auto* inner = outer->add<DropProbe>(NSMakeRect(10, 10, 100, 50), &log, "inner", NSDragOperationLink);
    // A plain view inside the inner target passes the drag up to it.
    View* plain = inner->add<View>(NSMakeRect(5, 5, 20, 20));
    EXPECT_EQ(viewAtScreenPoint({100 + 10 + 5 + 1, 100 + 10 + 5 + 1}), plain);

    EXPECT_TRUE(dropFiles({"/tmp/a.wav", "/tmp/b.wav"}, {100 + 20, 100 + 20}));
    EXPECT_EQ(log, (std::vector<std::string>{"inner entered", "inner prepare", "inner perform", "inner conclude"}));
    EXPECT_EQ(inner->files, (std::vector<std::string>{"/tmp/a.wav", "/tmp/b.wav"}));
    // The location is in the window's content coordinates.
    EXPECT_EQ(inner->lastLocation, (Point{20, 20}));

    log.clear();
    EXPECT_TRUE(dropFiles({"/tmp/c.wav"}, {100 + 200, 100 + 150}));
    EXPECT_EQ(log.front(), "outer entered");
    EXPECT_TRUE(inner->files.size() == 2 && outer->files == std::vector<std::string>{"/tmp/c.wav"});
}

TEST_F(Dragging, MovingBetweenTargetsEntersAndExitsInOrder) {
    Window& w = window(0, 0, "Host");
    auto* left = w.contentView().add<DropProbe>(NSMakeRect(0, 0, 150, 200), &log, "left", NSDragOperationCopy);
    w.contentView().add<DropProbe>(NSMakeRect(150, 0, 150, 200), &log, "right", NSDragOperationCopy);
    Pasteboard& board = files({"/tmp/x"});
    {
        DragSession s(board);
        EXPECT_EQ(s.moveTo({10, 10}), NSDragOperationCopy);
        EXPECT_EQ(s.destinationView(), left);
        EXPECT_EQ(s.moveTo({20, 10}), NSDragOperationCopy);  // updated: the entered answer
        EXPECT_EQ(s.moveTo({200, 10}), NSDragOperationCopy);
        EXPECT_EQ(s.moveTo({200, 500}), NSDragOperationNone);  // off every window
        EXPECT_EQ(s.destinationView(), nullptr);
        s.moveTo({10, 10});
    }  // the session ends over "left": it is told the drag left
    EXPECT_EQ(log, (std::vector<std::string>{"left entered", "left exited", "right entered", "right exited",
                                             "left entered", "left exited"}));
}

TEST_F(Dragging, RefusalsAndWhatIsNotOffered) {
    Window& w = window(0, 0, "Host");
    auto* refuses = w.contentView().add<DropProbe>(NSMakeRect(0, 0, 100, 200), &log, "refuses", NSDragOperationNone);
    auto* links = w.contentView().add<DropProbe>(NSMakeRect(100, 0, 100, 200), &log, "links", NSDragOperationLink);
    auto* unprepared = w.contentView().add<DropProbe>(NSMakeRect(200, 0, 100, 200), &log, "unprepared", NSDragOperationCopy);
    unprepared->prepare = false;

    // Refused at entering: never asked to perform, told the drag ended.
    EXPECT_FALSE(dropFiles({"/tmp/x"}, {10, 10}));
    EXPECT_EQ(log, (std::vector<std::string>{"refuses entered", "refuses exited"}));
    // The source allows copying only: a link offer is no offer.
    log.clear();
    EXPECT_FALSE(dropFiles({"/tmp/x"}, {110, 10}, NSDragOperationCopy));
    EXPECT_EQ(log, (std::vector<std::string>{"links entered", "links exited"}));
    EXPECT_TRUE(links->files.empty());
    // Not prepared: no perform.
    log.clear();
    EXPECT_FALSE(dropFiles({"/tmp/x"}, {210, 10}));
    EXPECT_EQ(log, (std::vector<std::string>{"unprepared entered", "unprepared prepare"}));

    // A pasteboard without a registered type reaches nobody; nor does a view that unregistered.
    log.clear();
    Pasteboard& text = Pasteboard::pasteboardWithName(NSDragPboard);
    text.declareTypes({NSStringPboardType});
    text.setString("hello");
    DragSession s(text);
    EXPECT_EQ(s.moveTo({110, 10}), NSDragOperationNone);
    EXPECT_FALSE(s.drop());
    links->unregisterDraggedTypes();
    EXPECT_FALSE(dropFiles({"/tmp/x"}, {110, 10}));
    EXPECT_TRUE(log.empty());
    (void)refuses;
}

TEST_F(Dragging, TheFrontWindowCoversTheOnesBehindTitleBarIncluded) {
    Window& back = window(0, 0, "Back");
    back.contentView().add<DropProbe>(NSMakeRect(0, 0, 300, 200), &log, "back", NSDragOperationCopy);
    Window& front = window(100, 0, "Front");  // ordered front last: in front
    // The front window takes nothing: the drop is refused, not passed behind it.
    EXPECT_FALSE(dropFiles({"/tmp/x"}, {150, 50}));
    // Its title bar (the top 22 points) covers too; beside it the back window takes it.
    EXPECT_FALSE(dropFiles({"/tmp/x"}, {150, 215}));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(dropFiles({"/tmp/x"}, {50, 50}));
    // Hidden, the front window no longer covers.
    log.clear();
    front.orderOut();
    EXPECT_TRUE(dropFiles({"/tmp/x"}, {150, 50}));
    // A window that ignores the mouse still covers what lies behind (drops go nowhere).
    front.setIgnoresMouseEvents(true);
    front.orderFront();
    EXPECT_FALSE(dropFiles({"/tmp/x"}, {150, 50}));
}

TEST_F(Dragging, DrawersTakeDropsInTheirOwnCoordinates) {
    Window& w = window(100, 100, "Host");
    Drawer* drawer = w.addDrawer({200, 200}, RectEdge::MaxX);
    auto* list = drawer->contentView().add<DropProbe>(NSMakeRect(0, 0, 200, 200), &log, "list", NSDragOperationLink);
    // Closed: nothing there.
    EXPECT_FALSE(dropFiles({"/tmp/x"}, {410, 150}));
    drawer->open();
    drawer->settle();
    const Rect f = drawer->frameOnScreen();
    EXPECT_TRUE(dropFiles({"/tmp/x"}, {f.origin.x + 5, f.origin.y + 7}));
    EXPECT_EQ(list->lastLocation, (Point{5, 7}));
}

TEST_F(Dragging, ADestinationThatWentAwayIsNotCalled) {
    Window& w = window(0, 0, "Host");
    w.contentView().add<DropProbe>(NSMakeRect(0, 0, 300, 200), &log, "gone", NSDragOperationCopy);
    Pasteboard& board = files({"/tmp/x"});
    DragSession s(board);
    s.moveTo({10, 10});
    // The view is taken out (and deleted) while the pointer is over it.
    w.contentView().subviews().front()->removeFromSuperview();
    EXPECT_EQ(s.destinationView(), nullptr);
    EXPECT_FALSE(s.drop());
    EXPECT_EQ(log, (std::vector<std::string>{"gone entered"}));
    // The window closing mid-drag: the same.
    log.clear();
    w.contentView().add<DropProbe>(NSMakeRect(0, 0, 300, 200), &log, "closed", NSDragOperationCopy);
    DragSession t(board);
    t.moveTo({10, 10});
    w.orderOut();
    t.leave();
    EXPECT_EQ(log, (std::vector<std::string>{"closed entered"}));
}

TEST_F(Dragging, FilesDroppedOverNoDestinationGoToTheProgramsHandler) {
    Window& w = window(0, 0, "Host");
    w.contentView().add<DropProbe>(NSMakeRect(0, 0, 100, 200), &log, "refuses", NSDragOperationNone);
    std::vector<std::vector<std::string>> handled;
    EXPECT_FALSE(dropFiles({"/tmp/a"}, {500, 500})) << "no handler: refused";
    setDroppedFilesHandler([&](const std::vector<std::string>& paths) {
        handled.push_back(paths);
        return true;
    });
    // The background, a title bar and a plain part of a window reach the handler.
    EXPECT_TRUE(dropFiles({"/tmp/a"}, {500, 500}));
    EXPECT_TRUE(dropFiles({"/tmp/b"}, {50, 210}));
    EXPECT_TRUE(dropFiles({"/tmp/c", "/tmp/d"}, {200, 50}));
    // A destination that refuses keeps the drop refused.
    EXPECT_FALSE(dropFiles({"/tmp/e"}, {50, 50}));
    setDroppedFilesHandler({});
    EXPECT_EQ(handled, (std::vector<std::vector<std::string>>{{"/tmp/a"}, {"/tmp/b"}, {"/tmp/c", "/tmp/d"}}));
    EXPECT_EQ(log, (std::vector<std::string>{"refuses entered", "refuses exited"}));
}
