// The File menu's document commands headless (New, Open…, Open Recent, Save As… with their
// panels answered by the test), Close Front Window and the small windows of one interface
// each (About, Tolva Brain, Dot, Drawer).
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/document/recent_documents.h"
#include "desktop/document/registry.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/Xelo4DrawWindowController.h"
#include "desktop/editor/Xelo4GraphicView.h"
#include "desktop/editor/editor_hooks.h"
#include "desktop/editor/editor_interfaces.h"
#include "desktop/graphs/front_globals.h"
#include "desktop/graphs/front_windows.h"
#include "desktop/shell/application.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/info_windows.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/script/runner.h"
#include "tests/shell/command_fixture.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

class DocumentCommands : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        folder = testFolder("document-commands");
        const char* home = std::getenv("HOME");
        oldHome = home ? home : "";
        setenv("HOME", (folder / "home").c_str(), 1);
        DocumentRegistry::shared().reset();
        RecentDocuments::shared().keepIn({});
        platform::FilePanels::clearShown();
        platform::FilePanels::setPolicy([this](const platform::FilePanelRequest&) { return answer; });
    }
    void TearDown() override {
        platform::FilePanels::resetPolicy();
        DocumentRegistry::shared().reset();
        RecentDocuments::shared().keepIn({});
        setenv("HOME", oldHome.c_str(), 1);
        fs::remove_all(folder);
        CommandTest::TearDown();
    }
    // Chooses the item of the menu bar at the path, as a click does.
    void choose(std::initializer_list<const char*> path) {
        platform::Menu* m = &platform::Application::shared().mainMenu();
        platform::MenuItem* item = nullptr;
        for (const char* title : path) {
            ASSERT_NE(m, nullptr) << title;
            m->update();
            item = m->itemWithTitle(title);
            ASSERT_NE(item, nullptr) << title;
            m = item->submenu();
        }
        ASSERT_TRUE(item->isEnabled());
        item->performClick();
    }
    platform::Menu& openRecent() {
        platform::Menu& m = *platform::Application::shared().mainMenu().findItem("Open Recent")->submenu();
        m.update();
        return m;
    }
    // A note saved in the folder under that name.
    std::string savedNote(const std::string& name) {
        DocumentRegistry::shared().make(name, true);
        EXPECT_EQ(DocumentRegistry::shared().saveAs(0, (folder / name).string()), 0);
        DocumentRegistry::shared().close(0);
        return (folder / (name + ".brainnote")).string();
    }

    fs::path folder;
    std::string oldHome;
    std::optional<std::vector<std::string>> answer;  // what the next panel answers (none: Cancel)
};

}  // namespace

TEST_F(DocumentCommands, NewMakesAnUntitledNoteInFront) {
    platform::LogCapture log;
    choose({"File", "New"});
    choose({"File", "New"});
    EXPECT_EQ(DocumentRegistry::shared().names(), (std::vector<std::string>{"Untitled 2", "Untitled"}));
    EXPECT_NE(log.text().find("setNewMenuAction"), std::string::npos);
    EXPECT_EQ(platform::Application::shared().mainMenu().findItem("New")->keyEquivalent(), "n");
}

TEST_F(DocumentCommands, OpenAsksForANoteOrPreferenceFileAndTellsWhatCannotBeOpened) {
    const std::string note = savedNote("Session");
    answer = std::vector<std::string>{note};
    choose({"File", "Open..."});
    ASSERT_EQ(platform::FilePanels::shown().size(), 1u);
    const platform::FilePanelRequest& asked = platform::FilePanels::shown().front();
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.allowedTypes, (std::vector<std::string>{"brainnote", "plist"}));
    EXPECT_EQ(asked.directory, DocumentRegistry::documentsFolder());
    EXPECT_EQ(DocumentRegistry::shared().names(), std::vector<std::string>{"Session"});
    EXPECT_TRUE(platform::Alert::shown().empty());

    // Cancel opens nothing; a file that is no note is told in an alert.
    answer.reset();
    choose({"File", "Open..."});
    const fs::path broken = folder / "broken.brainnote";
    std::ofstream(broken) << "not a property list {";
    answer = std::vector<std::string>{broken.string()};
    choose({"File", "Open..."});
    EXPECT_EQ(DocumentRegistry::shared().names(), std::vector<std::string>{"Session"});
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::Alert::shown()[0].messageText, "“broken.brainnote” could not be opened.");
    EXPECT_FALSE(platform::Alert::shown()[0].informativeText.empty());
}

TEST_F(DocumentCommands, OpenRecentListsTheNotesOpenedAndSavedAndReopensThem) {
    platform::Menu& recent = openRecent();
    ASSERT_EQ(recent.numberOfItems(), 1);
    EXPECT_FALSE(recent.itemAtIndex(0)->isEnabled()) << "nothing to clear";

    const std::string first = savedNote("First");
    const std::string second = savedNote("Second");
    openRecent();
    ASSERT_EQ(recent.numberOfItems(), 4);  // two notes, a separator, Clear Menu
    EXPECT_EQ(recent.itemAtIndex(0)->title(), "Second.brainnote");
    EXPECT_EQ(recent.itemAtIndex(1)->title(), "First.brainnote");
    EXPECT_TRUE(recent.itemAtIndex(2)->isSeparatorItem());
    EXPECT_TRUE(recent.itemAtIndex(3)->isEnabled());

    choose({"File", "Open Recent", "First.brainnote"});
    EXPECT_EQ(DocumentRegistry::shared().names(), std::vector<std::string>{"First"});
    EXPECT_EQ(DocumentRegistry::shared().path(0), first);
    openRecent();
    EXPECT_EQ(recent.itemAtIndex(0)->title(), "First.brainnote") << "the note opened moves first";

    choose({"File", "Open Recent", "Clear Menu"});
    openRecent();
    EXPECT_EQ(recent.numberOfItems(), 1);
    EXPECT_TRUE(RecentDocuments::shared().paths().empty());
    (void)second;
}

TEST_F(DocumentCommands, SaveAsWritesTheFrontNoteWhereThePanelSays) {
    // Nothing to save: no panel.
    choose({"File", "Save As..."});
    EXPECT_TRUE(platform::FilePanels::shown().empty());

    DocumentRegistry::shared().make("", true);
    answer.reset();
    choose({"File", "Save As..."});
    ASSERT_EQ(platform::FilePanels::shown().size(), 1u);
    EXPECT_TRUE(platform::FilePanels::shown()[0].save);
    EXPECT_EQ(platform::FilePanels::shown()[0].fileName, "Untitled.brainnote");
    EXPECT_EQ(DocumentRegistry::shared().path(0), "") << "cancelled";

    answer = std::vector<std::string>{(folder / "Kept").string()};
    choose({"File", "Save As..."});
    EXPECT_TRUE(fs::exists(folder / "Kept.brainnote"));
    EXPECT_EQ(DocumentRegistry::shared().names(), std::vector<std::string>{"Kept"});
    // The next Save As starts in the note's own folder, under its name.
    answer = std::vector<std::string>{(folder / "nowhere" / "Lost").string()};
    choose({"File", "Save As..."});
    EXPECT_EQ(platform::FilePanels::shown()[2].directory, folder.string());
    EXPECT_EQ(platform::FilePanels::shown()[2].fileName, "Kept.brainnote");
    ASSERT_EQ(platform::Alert::shown().size(), 1u) << "a file that cannot be written is told";
    EXPECT_EQ(DocumentRegistry::shared().names(), std::vector<std::string>{"Kept"});
}

// File > Save Brain Note puts a new note in the front one's place and saves it. Its file is
// asked for before anything closes: a cancel, at the panel or at the question of a save
// that leaves out the end of the recording, leaves the open notes as they were.
TEST_F(DocumentCommands, SaveBrainNoteReplacesTheFrontNoteOnlyOnceTheSaveIsAgreed) {
    platform::AppleScriptRunner::Config config;
    config.self = [](const platform::script::SelfCommand& c,
                     std::vector<std::pair<std::string, std::string>>& variables) {
        return runSelfCommand(c, variables);
    };
    platform::ScopedScriptRunner realScripts(std::make_shared<platform::AppleScriptRunner>(std::move(config)));
    DocumentRegistry& registry = DocumentRegistry::shared();
    choose({"File", "New"});
    const auto note = registry.document(0);
    ASSERT_TRUE(note);

    answer.reset();  // Cancel
    choose({"File", "Save Brain Note"});
    ASSERT_EQ(platform::FilePanels::shown().size(), 1u);
    EXPECT_TRUE(platform::FilePanels::shown()[0].save);
    EXPECT_EQ(platform::FilePanels::shown()[0].fileName, "Untitled.brainnote");
    EXPECT_EQ(registry.names(), std::vector<std::string>{"Untitled"});
    EXPECT_EQ(registry.document(0), note);

    // Played back from the middle: the question of the shorter save, cancelled.
    setRecModeX = 0;
    const int savedEnd = recordedEnd;
    recordedEnd = 2400;
    ploop = 1200;
    const fs::path file = folder / "session.brainnote";
    answer = std::vector<std::string>{(folder / "session").string()};
    platform::Alert::setAnswerPolicy([](const platform::Alert&) { return 1; });
    choose({"File", "Save Brain Note"});
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::Alert::shown()[0].messageText.rfind("Save only", 0), 0u);
    EXPECT_EQ(registry.document(0), note);
    EXPECT_FALSE(fs::exists(file));

    // Agreed: asked once each, the new note saved where the panel said, in the old one's place.
    platform::Alert::clearShown();
    platform::FilePanels::clearShown();
    platform::Alert::setAnswerPolicy([](const platform::Alert&) { return 0; });
    choose({"File", "Save Brain Note"});
    EXPECT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::FilePanels::shown().size(), 1u);
    EXPECT_EQ(registry.names(), std::vector<std::string>{"session"});
    EXPECT_NE(registry.document(0), note);
    EXPECT_EQ(registry.path(0), file.string());
    EXPECT_TRUE(fs::exists(file));
    platform::Alert::resetAnswerPolicy();
    setRecModeX = 1;
    recordedEnd = savedEnd;
    ploop = 0;
}

TEST_F(DocumentCommands, NoteFilesDroppedOnANoteWindowOpenAsOpenDoes) {
    const std::string note = savedNote("Dropped");
    const fs::path picture = folder / "picture.png";
    std::ofstream(picture) << "not really a picture";
    installBrainNoteWindows();
    editorHooks().openDocumentFiles = openDroppedDocuments;
    choose({"File", "New"});
    ASSERT_FALSE(Xelo4DrawWindowController::windowControllers().empty());
    Xelo4DrawWindowController* c = Xelo4DrawWindowController::windowControllers().back();
    ASSERT_NE(c->graphicView, nullptr);
    platform::Window* w = c->window();
    ASSERT_TRUE(w && w->isVisible());
    const platform::Rect canvas = c->graphicView->frameInWindow();
    const platform::Rect content = w->contentRect();
    // Inside the canvas and the window alike.
    const platform::Point at{content.origin.x + std::min(canvas.midX(), content.size.width / 2),
                             content.origin.y + std::min(canvas.midY(), content.size.height / 2)};
    ASSERT_EQ(platform::viewAtScreenPoint(at), c->graphicView);

    // A note among other files opens nothing: the drawing gets the drop.
    EXPECT_TRUE(platform::dropFiles({note, picture.string()}, at));
    EXPECT_EQ(DocumentRegistry::shared().names(), std::vector<std::string>{"Untitled"});
    EXPECT_TRUE(platform::dropFiles({note}, at));
    EXPECT_EQ(DocumentRegistry::shared().names(), (std::vector<std::string>{"Dropped", "Untitled"}));
    EXPECT_TRUE(platform::Alert::shown().empty());
    editorHooks().openDocumentFiles = nullptr;

    // Off the canvas (the window's title bar, the screen's background) the program's handler
    // opens notes, and only notes.
    DocumentRegistry::shared().close(0);
    platform::setDroppedFilesHandler(openDroppedDocuments);
    EXPECT_FALSE(platform::dropFiles({picture.string()}, {w->frame().midX(), w->frame().maxY() - 5}));
    EXPECT_TRUE(platform::dropFiles({note}, {w->frame().midX(), w->frame().maxY() - 5}));
    EXPECT_EQ(DocumentRegistry::shared().names(), (std::vector<std::string>{"Dropped", "Untitled"}));
    platform::setDroppedFilesHandler({});
    DocumentRegistry::shared().reset();
    DocumentRegistry::shared().windowLinks = {};
    Xelo4DrawWindowController::stopTimers();
}

TEST_F(DocumentCommands, CloseFrontWindowClosesTheOpenRoundFrontWindows) {
    registerFrontWindowInterfaces();
    OpenRoundBrain = 0;
    auto closeItem = [] {
        platform::Menu* m =
            platform::Application::shared().mainMenu().findItem("More Front Windows")->submenu();
        m->update();
        return m->itemWithTitle("Close Front Window");
    };
    EXPECT_FALSE(closeItem()->isEnabled()) << "nothing to close";
    menu->showFrontWindowWave(nullptr);
    menu->showFrontWindowWaveD(nullptr);
    ASSERT_EQ(openFrontControllers(FrontKind::Brain).size(), 2u);
    ASSERT_TRUE(closeItem()->isEnabled());
    closeItem()->performClick();
    platform::RunLoop::main().runOnce();
    EXPECT_TRUE(openFrontControllers(FrontKind::Brain).empty());
    EXPECT_EQ(OpenRoundBrain, 0);
    EXPECT_FALSE(closeItem()->isEnabled());
}

// Each small window opens from its command with what the command names.
TEST_F(DocumentCommands, TheSmallWindowsShowWhatTheirCommandsName) {
    registerInfoWindowInterfaces();
    auto control = [](platform::Window* w, const std::string& id) -> platform::View* {
        return w ? w->contentView().viewWithIdentifier(id) : nullptr;
    };
    // About, from both menus: one panel, with the version and the bundled parts' licences.
    choose({"Xelo", "About Xelo"});
    choose({"Window", "Other Windows", "About Window"});
    const auto about = openInfoWindows("aboutPirow");
    ASSERT_EQ(about.size(), 1u);
    EXPECT_EQ(about[0]->title(), "About Xelo");
    auto* version = dynamic_cast<platform::TextField*>(control(about[0], "version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->stringValue(), "Version " + XeloversionTextStr);
    auto* licences = dynamic_cast<platform::TextView*>(control(about[0], "licences"));
    ASSERT_NE(licences, nullptr);
    for (const BundledPart& p : bundledParts()) {
        EXPECT_NE(licences->string().find(p.name), std::string::npos) << p.name;
        EXPECT_NE(licences->string().find(p.licence), std::string::npos) << p.name;
    }
    dynamic_cast<platform::Button*>(control(about[0], "ok"))->performClick();
    EXPECT_TRUE(openInfoWindows("aboutPirow").empty());

    choose({"Window", "Other Windows", "Tolva Brain"});
    ASSERT_EQ(openInfoWindows("AMTolvaBrain").size(), 1u);
    EXPECT_EQ(openInfoWindows("AMTolvaBrain")[0]->title(), "Tolva Brain");

    // The dot goes where the pointer goes down; the slider sizes it.
    choose({"Window", "Other Windows", "Dot Window"});
    ASSERT_EQ(openInfoWindows("MainMenuDot").size(), 1u);
    platform::Window* dotWindow = openInfoWindows("MainMenuDot")[0];
    EXPECT_EQ(dotWindow->title(), "Dot");
    platform::View* dot = control(dotWindow, "dot");
    ASSERT_NE(dot, nullptr);
    const platform::Point at = dot->convertToWindow({30, 40});
    dot->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, at));
    auto* radius = dynamic_cast<platform::Slider*>(control(dotWindow, "radius"));
    ASSERT_NE(radius, nullptr);
    radius->setDoubleValue(30);
    radius->sendAction();
    platform::ImageRGBA picture;
    ASSERT_TRUE(dot->renderContent(picture));
    EXPECT_LT(picture.atBottomLeft(30, 40)[1], 100) << "the red dot where the pointer went down";
    EXPECT_LT(picture.atBottomLeft(30 + 25, 40)[1], 100) << "as large as the slider says";
    EXPECT_GT(picture.atBottomLeft(30 + 35, 40)[1], 200) << "and no larger";

    // The drawer window's button opens and closes its drawer.
    choose({"Window", "Other Windows", "Drawer Window"});
    ASSERT_EQ(openInfoWindows("MyDocument").size(), 1u);
    platform::Window* drawerWindow = openInfoWindows("MyDocument")[0];
    auto* toggle = dynamic_cast<platform::Button*>(control(drawerWindow, "toggleDrawer"));
    ASSERT_NE(toggle, nullptr);
    ASSERT_EQ(drawerWindow->drawers().size(), 1u);
    toggle->performClick();
    EXPECT_TRUE(drawerWindow->drawers()[0]->isOpen());
    EXPECT_EQ(toggle->title(), "Close Drawer");
    toggle->performClick();
    EXPECT_FALSE(drawerWindow->drawers()[0]->isOpen());
    EXPECT_EQ(toggle->title(), "Open Drawer");

    for (const char* name : {"AMTolvaBrain", "MainMenuDot", "MyDocument"})
        for (platform::Window* w : openInfoWindows(name)) w->close();
    platform::RunLoop::main().runOnce();
}
