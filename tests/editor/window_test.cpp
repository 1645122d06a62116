// The brain-note window, the grid panel and the tool palette as the GUI models them,
// headless: read-outs, the channel pop-up, Save after an edit, File > Print…, the grid
// drawing and the palette's place.
#include <filesystem>
#include <utility>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/globals.h"
#include "desktop/document/registry.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/Xelo4DrawWindowController.h"
#include "desktop/editor/Xelo4GridPanelController.h"
#include "desktop/editor/Xelo4ToolPaletteController.h"
#include "desktop/editor/editor_hooks.h"
#include "desktop/editor/editor_interfaces.h"
#include "desktop/editor/globals.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/print/print.h"
#include "tests/editor/canvas_fixture.h"
#include "tests/support/test_output.h"

namespace {

namespace fs = std::filesystem;

class NoteWindow : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        platform::Application::shared().reset();
        home = testOutputFolder("editor") /
               ("home-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(home);
        fs::create_directories(home);
        oldHome = getenv("HOME") ? getenv("HOME") : "";
        setenv("HOME", home.c_str(), 1);
        installBrainNoteWindows();
        DocumentRegistry::shared().reset();
        ploop = 0;
        maxploop = 432000;
        SampleSpeed = 120;
        fftp = 256;
        DeviceConfig = 1;
        BSnumberFieldX = -1;
        firstTimeRunAplication = 1;  // each test's first window starts the status timers
    }
    void TearDown() override {
        DocumentRegistry::shared().reset();
        DocumentRegistry::shared().windowLinks = {};
        Xelo4DrawWindowController::stopTimers();
        platform::Application::shared().reset();
        setenv("HOME", oldHome.c_str(), 1);
        CanvasTest::TearDown();
    }
    Xelo4DrawWindowController* open(const std::string& name = "Untitled") {
        DocumentRegistry::shared().make(name, true);
        return noteWindowController(DocumentRegistry::shared().document(0).get());
    }
    fs::path home;
    std::string oldHome;
};

TEST_F(NoteWindow, ReadOutsAtStartAndAfterTheTicks) {
    Xelo4DrawWindowController* c = open();
    ASSERT_TRUE(c && c->window());
    EXPECT_EQ(c->window()->frame().size, (platform::Size{483, 500}));
    EXPECT_EQ(c->window()->title(), "Untitled");
    EXPECT_EQ(c->ploopField()->stringValue(), "00:00:00.000");
    EXPECT_EQ(c->FPSField()->stringValue(), "01:00:00.000");
    EXPECT_EQ(c->FFTpointField()->stringValue(), "256");
    EXPECT_EQ(c->SampleSpeedField()->stringValue(), "120");
    EXPECT_EQ(c->FezField()->stringValue(), "0.46875");
    EXPECT_EQ(c->searchFieldOutlet->stringValue(), "0");
    EXPECT_EQ(Xelo4DrawWindowController::timerStamp(121), "00:00:01.008");

    // Every window's read-outs follow the 0.3 s tick, also after the first window closed.
    Xelo4DrawWindowController* second = open("Second");
    ASSERT_TRUE(second);
    c->window()->performClose();
    ploop = 121;
    BSnumberFieldX = 4;
    advance(0.31);
    EXPECT_EQ(second->ploopField()->stringValue(), "00:00:01.008");
    EXPECT_EQ(second->searchFieldOutlet->stringValue(), "5");
    EXPECT_EQ(DocumentRegistry::shared().count(), 1u);
}

TEST_F(NoteWindow, WaterfallUpdatesOncePerTickWhileABoxIsDragged) {
    open();
    open("Second");
    AlwaysUpdateBSX = 1;
    mouseDownX = 1;
    clearNotifications();
    advance(0.31);
    EXPECT_EQ(postedCount(WaterfallBSupdateNotification), 1);
    mouseDownX = 0;
    advance(0.3);
    EXPECT_EQ(postedCount(WaterfallBSupdateNotification), 1);
    AlwaysUpdateBSX = 0;
}

TEST_F(NoteWindow, TheChannelPopUpListsTheDeviceConfiguration) {
    Xelo4DrawWindowController* c = open();
    ASSERT_TRUE(c);
    // Nine titles; the pop-up holds a repeated title once, as the window system's does.
    EXPECT_EQ(Xelo4DrawWindowController::channelTitles(1).size(), 9u);
    EXPECT_EQ(c->popup->itemTitleAtIndex(5), "Coherence Brain Switch");
    EXPECT_EQ(c->popup->indexOfItemWithTitle("CH 2 (R) Brain Switch Play only"), 4);
    c->popup->selectItemWithTitle("CH 2 (R) Brain Switch Play only");
    c->popup->sendAction();
    EXPECT_EQ(c->page(), 4);
    c->setSelect(0);
    DeviceConfig = 3;
    EXPECT_EQ(Xelo4DrawWindowController::channelTitles(3).size(), 11u);
}

TEST_F(NoteWindow, SaveEnablesAfterAnEditAndWritesThisWindowsDocument) {
    open("First");
    Xelo4DrawWindowController* c = open("Second");
    ASSERT_TRUE(c && c->toolbar());
    platform::ToolbarItem* save = c->toolbar()->itemWithIdentifier(kSaveDocumentItemIdentifier);
    ASSERT_TRUE(save);
    c->toolbar()->validateVisibleItems();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(c->toolbar()->itemWithIdentifier(platform::NSToolbarPrintItemIdentifier)->isEnabled());

    // A rectangle drawn with the tool.
    Xelo4ToolPaletteController::sharedXelo4ToolPaletteController().selectRow(1);
    const double h = c->graphicView->frame().size.height;
    auto at = [&](platform::EventType type, double x, double y) {
        return platform::Event::mouse(type, c->graphicView->convertToWindow({x, h - y}));
    };
    c->graphicView->mouseDown(at(platform::EventType::LeftMouseDown, 20, 20));
    c->graphicView->mouseDragged(at(platform::EventType::LeftMouseDragged, 80, 60));
    c->graphicView->mouseUp(at(platform::EventType::LeftMouseUp, 80, 60));
    ASSERT_EQ(c->document()->graphics().size(), 1u);
    c->toolbar()->validateVisibleItems();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(c->isDocumentEdited());

    save->control()->performClick();
    const fs::path written = fs::path(DocumentRegistry::documentsFolder()) / "Second.brainnote";
    EXPECT_TRUE(fs::exists(written));
    EXPECT_FALSE(fs::exists(fs::path(DocumentRegistry::documentsFolder()) / "Untitled.brainnote"));
    EXPECT_FALSE(fs::exists(fs::path(DocumentRegistry::documentsFolder()) / "First.brainnote"));
    EXPECT_FALSE(save->isEnabled());
    // Undoing the saved change edits the note again.
    c->document()->undoManager().undo();
    c->toolbar()->validateVisibleItems();
    EXPECT_TRUE(save->isEnabled());
}

// The window says where its note is kept: nowhere yet, then the file a save (the recording's
// automatic one goes the same way) or Save As wrote, under the note's name; an opened note
// says its file at once.
TEST_F(NoteWindow, TheTitleAndFileLineSayWhereTheNoteIsKept) {
    Xelo4DrawWindowController* c = open("Xelo16022007-070351AM");
    ASSERT_TRUE(c && c->window() && c->fileLine);
    EXPECT_EQ(c->fileLine->stringValue(), Xelo4DrawWindowController::kNotSavedYet);
    ASSERT_EQ(DocumentRegistry::shared().save(0), 0);
    const std::string saved = DocumentRegistry::shared().path(0);
    EXPECT_EQ(c->fileLine->stringValue(), "File: " + saved);
    EXPECT_EQ(c->window()->title(), "Xelo16022007-070351AM");
    const std::string copy = (home / "Session").string();
    ASSERT_EQ(DocumentRegistry::shared().saveAs(0, copy), 0);
    EXPECT_EQ(c->window()->title(), "Session");
    EXPECT_EQ(c->fileLine->stringValue(), "File: " + copy + ".brainnote");

    DocumentError error;
    ASSERT_TRUE(DocumentRegistry::shared().open(saved, &error));
    Xelo4DrawWindowController* opened = noteWindowController(DocumentRegistry::shared().document(0).get());
    ASSERT_TRUE(opened && opened->window());
    EXPECT_EQ(opened->window()->title(), "Xelo16022007-070351AM");
    EXPECT_EQ(opened->fileLine->stringValue(), "File: " + saved);
}

// A note read without a window (a script's or a headless open) leaves nothing raised: the
// next note window neither reopens that note's windows nor takes its recording length.
TEST_F(NoteWindow, ANoteReadWithoutItsWindowLeavesTheNextWindowAlone) {
    setRecordBufferLength(1000);
    ploop = 1000;
    open("Session");
    ASSERT_EQ(DocumentRegistry::shared().save(0), 0);
    const std::string path = DocumentRegistry::shared().path(0);
    DocumentRegistry::shared().reset();

    auto opened = std::exchange(DocumentRegistry::shared().windowLinks.opened, nullptr);
    DocumentError error;
    ASSERT_TRUE(DocumentRegistry::shared().open(path, &error));
    DocumentRegistry::shared().windowLinks.opened = std::move(opened);
    EXPECT_EQ(openFromBrainNote, 0);

    setRecordBufferLength(5000);  // a new recording of its own length
    platform::LogCapture log;
    ASSERT_TRUE(open("Untitled"));
    EXPECT_EQ(maxploop.load(), 5000);
    EXPECT_EQ(log.text().find("openFromBrainNote="), std::string::npos);
}

TEST_F(NoteWindow, ThePaletteOpensBelowTheSoundMonitorAndTracksTheTool) {
    boundsSoundMonitorControlWindow = {100, 500, 300, 200};
    auto& palette = Xelo4ToolPaletteController::sharedXelo4ToolPaletteController();
    platform::Window* w = palette.window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->frame(), (platform::Rect{{115, 220}, {42, 225}}));
    EXPECT_TRUE(w->isFloating());
    clearNotifications();
    palette.toolButtons->clickCellAtRow(2, 0);
    EXPECT_EQ(palette.currentGraphicClass(), "Xelo4Circle");
    EXPECT_EQ(postedCount(Xelo4SelectedToolDidChangeNotification), 1);
    palette.selectArrowTool();
    palette.selectArrowTool();
    EXPECT_EQ(palette.currentGraphicClass(), "");
    EXPECT_EQ(postedCount(Xelo4SelectedToolDidChangeNotification), 3);

    // The window's scroll view shows the creation cross while a creating tool is chosen.
    Xelo4DrawWindowController* c = open();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->scrollView->documentCursor());
    palette.toolButtons->clickCellAtRow(1, 0);
    EXPECT_TRUE(c->scrollView->documentCursor());
    palette.selectArrowTool();
}

TEST_F(NoteWindow, TheGridPanelFollowsTheMainBrainNote) {
    auto& grid = Xelo4GridPanelController::sharedGridPanelController();
    ASSERT_TRUE(grid.window());
    grid.setMainWindow(nullptr);
    EXPECT_FALSE(grid.snapsToGridCheckbox->isEnabled());
    EXPECT_EQ(grid.gridSpacingSlider->intValue(), 8);
    EXPECT_EQ(grid.gridColorWell->color(), platform::Color::lightGray());

    Xelo4DrawWindowController* c = open();
    ASSERT_TRUE(c);
    EXPECT_EQ(grid.inspectingGraphicView(), c->graphicView);
    EXPECT_TRUE(grid.showsGridCheckbox->isEnabled());
    c->graphicView->setGridSpacing(12.7);
    grid.updatePanel();
    EXPECT_EQ(grid.gridSpacingSlider->intValue(), 12);
    grid.showsGridCheckbox->performClick();
    EXPECT_TRUE(c->graphicView->showsGrid());
    grid.gridSpacingSlider->setIntValue(20);
    grid.gridSpacingSlider->sendAction();
    EXPECT_EQ(c->graphicView->gridSpacing(), 20.0);
}

TEST_F(NoteWindow, FilePrintPrintsTheMainBrainNote) {
    platform::Menu bar("Main");
    platform::Menu* file = bar.addItem("File")->setSubmenu(std::make_unique<platform::Menu>("File"));
    installBrainNoteMenus(bar);
    platform::MenuItem* print = nullptr;
    for (const auto& item : file->items())
        if (item->identifier() == "print:") print = item.get();
    ASSERT_TRUE(print);
    EXPECT_EQ(print->title(), "Print…");
    EXPECT_EQ(print->keyEquivalent(), "p");
    file->update();
    EXPECT_FALSE(print->isEnabled());  // no brain note in front

    auto backend = std::make_shared<platform::print::MemoryBackend>();
    backend->setDestinations({{"PDF", true}});
    platform::print::setBackend(backend);
    platform::print::forgetLastChoice();
    Xelo4DrawWindowController* c = open("Note A");
    ASSERT_TRUE(c);
    file->update();
    EXPECT_TRUE(print->isEnabled());
    print->sendAction();
    ASSERT_EQ(backend->jobs().size(), 1u);
    EXPECT_EQ(backend->jobs()[0].title, "Note A");
    EXPECT_EQ(backend->jobs()[0].pdf, c->document()->pageForPrinting());
    platform::print::setBackend(nullptr);
}

// Grid lines over x 10..50 with spacing 8: on the lattice of the origin.
TEST(GridDrawing, LinesSitOnTheLatticeOfTheOrigin) {
    for (const auto& [origin, expected] : std::vector<std::pair<double, std::vector<int>>>{
             {0.0, {16, 24, 32, 40, 48}}, {2.0, {10, 18, 26, 34, 42, 50}}}) {
        platform::Canvas2D canvas(64, 20, platform::Origin::TopLeft);
        canvas.setFillColor(platform::Color::white());
        canvas.fillRect({{0, 0}, {64, 20}});
        Xelo4DrawGridWithSettingsInRect(canvas, 8, platform::Color::black(), {10, 2, 40, 16}, {origin, 100});
        platform::ImageRGBA image = canvas.image();
        std::vector<int> lines;
        for (int x = 0; x < 64; ++x)
            // A line at x covers the pixels on both sides of it.
            if (image.row(10)[4 * x] < 200 && x + 1 < 64 && image.row(10)[4 * (x + 1)] < 200)
                lines.push_back(x + 1);
        EXPECT_EQ(lines, expected) << "origin " << origin;
    }
}

}  // namespace
