#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/document/globals.h"
#include "desktop/document/recent_documents.h"
#include "desktop/document/registry.h"
#include "platform/appkit/alert.h"
#include "platform/script/runner.h"
#include "tests/document/document_fixture.h"
#include "tests/support/test_output.h"

namespace {

namespace fs = std::filesystem;

// The open brain notes with HOME in the test's folder, so unsaved notes land in its Documents.
class RegistryTest : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        const char* home = std::getenv("HOME");
        hadHome = home != nullptr;
        if (home) oldHome = home;
        setenv("HOME", (folder / "home").c_str(), 1);
        registry.reset();
    }
    void TearDown() override {
        registry.reset();
        if (hadHome)
            setenv("HOME", oldHome.c_str(), 1);
        else
            unsetenv("HOME");
        DocumentTest::TearDown();
    }
    fs::path documents() const { return folder / "home" / "Documents"; }

    DocumentRegistry& registry = DocumentRegistry::shared();
    bool hadHome = false;
    std::string oldHome;
};

}  // namespace

TEST_F(RegistryTest, MakeNamesUntitledNotesAndPlacesThemFrontOrBack) {
    EXPECT_EQ(registry.make("", false), 0);
    EXPECT_EQ(registry.make("", false), 0);
    EXPECT_EQ(registry.make("Xelo16022007-070351AM", true), 0);
    EXPECT_EQ(registry.names(),
              (std::vector<std::string>{"Xelo16022007-070351AM", "Untitled", "Untitled 2"}));
    EXPECT_EQ(registry.close(3), platform::errAENoSuchObject);
    EXPECT_EQ(registry.close(1), 0);
    EXPECT_EQ(registry.make("", false), 0);  // the freed name is taken again
    EXPECT_EQ(registry.names(),
              (std::vector<std::string>{"Xelo16022007-070351AM", "Untitled 2", "Untitled"}));
    EXPECT_EQ(registry.save(3), platform::errAENoSuchObject);
    EXPECT_EQ(registry.document(3), nullptr);
}

TEST_F(RegistryTest, AnUnsavedNoteIsSavedInTheDocumentsFolderUnderItsNameAndKeepsThatFile) {
    record(40);
    struct Case {
        std::string name;
        int status;
        std::string file;  // in the documents folder; empty: none written
    };
    const Case cases[] = {
        {"Xelo16022007-070351AM", 0, "Xelo16022007-070351AM.brainnote"},
        {"../../escape", 0, "..-..-escape.brainnote"},  // separators never leave the folder
        {"..", platform::errAEEventFailed, ""},
        {".", platform::errAEEventFailed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registry.reset();
        registry.make(c.name, true);
        EXPECT_EQ(registry.save(0), c.status);
        if (c.file.empty()) {
            EXPECT_EQ(registry.path(0), "");
            continue;
        }
        const fs::path path = documents() / c.file;
        EXPECT_EQ(registry.path(0), path.string());
        ASSERT_TRUE(fs::exists(path));
        // A second save writes the same file again.
        fs::remove(path);
        EXPECT_EQ(registry.save(0), 0);
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(documents()), fs::directory_iterator()), 2);
}

TEST_F(RegistryTest, ASaveWhoseClearAndNewClosesTheNoteItselfFinishesAndLeavesAFreshNote) {
    // The scripts of the clear-and-new step reach the registry as the shell's runner does.
    documentHooks().SimpleRunAppleScript = [this](const std::string& script) {
        scripts.push_back(script);
        if (script.find("close document myName") != std::string::npos) return registry.close(0);
        return registry.make("", false);
    };
    record(40);
    registry.make("Recording", true);
    setBufferZeroNewBrainNoteAction = 1;
    warningAnswer = 1;
    EXPECT_EQ(registry.save(0), 0);
    EXPECT_EQ(scripts.size(), 2u);
    EXPECT_EQ(registry.names(), std::vector<std::string>{"Untitled"});
    EXPECT_EQ(registry.path(0), "");
    EXPECT_TRUE(fs::exists(documents() / "Recording.brainnote"));
}

TEST_F(RegistryTest, OpeningAFilePutsANoteNamedAfterItInFrontAndAFailedOpenAddsNone) {
    record(40);
    registry.make("Session", true);
    ASSERT_EQ(registry.save(0), 0);
    const std::string path = registry.path(0);
    registry.reset();
    registry.make("", false);

    DocumentError error;
    EXPECT_FALSE(registry.open((folder / "absent.brainnote").string(), &error));
    EXPECT_EQ(registry.names(), std::vector<std::string>{"Untitled"});

    ASSERT_TRUE(registry.open(path, &error));
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"Session", "Untitled"}));
    EXPECT_EQ(registry.path(0), path);
    // Saving it again goes back to the file it came from.
    fs::remove(path);
    EXPECT_EQ(registry.save(0), 0);
    EXPECT_TRUE(fs::exists(path));
}

// A note the user has not named is written only where a save panel says, never silently in
// the documents folder; it then takes the file's name and keeps the file.
TEST_F(RegistryTest, AnUntitledNoteIsWrittenOnlyWhereTheSavePanelSays) {
    record(40);
    std::optional<std::vector<std::string>> answer;  // none: Cancel
    platform::FilePanels::clearShown();
    platform::FilePanels::setPolicy([&answer](const platform::FilePanelRequest&) { return answer; });
    std::vector<std::pair<std::string, std::string>> filed;
    registry.windowLinks.saved = [&filed](const Xelo4DrawDocument&, const std::string& name,
                                          const std::string& path) { filed.emplace_back(name, path); };
    registry.make("", true);

    EXPECT_EQ(registry.save(0), platform::userCanceledErr);
    EXPECT_FALSE(fs::exists(documents() / "Untitled.brainnote"));
    EXPECT_EQ(registry.path(0), "");
    ASSERT_EQ(platform::FilePanels::shown().size(), 1u);
    const platform::FilePanelRequest& asked = platform::FilePanels::shown().front();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.directory, documents().string());
    EXPECT_EQ(asked.fileName, "Untitled.brainnote");

    const fs::path chosen = folder / "Session one";  // the panel adds the extension
    answer = std::vector<std::string>{chosen.string()};
    EXPECT_EQ(registry.save(0), 0);
    const std::string written = chosen.string() + ".brainnote";
    EXPECT_TRUE(fs::exists(written));
    EXPECT_EQ(registry.names(), std::vector<std::string>{"Session one"});
    EXPECT_EQ(registry.path(0), written);
    EXPECT_EQ(filed, (std::vector<std::pair<std::string, std::string>>{{"Session one", written}}));
    EXPECT_EQ(RecentDocuments::shared().paths().front(), written);
    // Named now: the next save asks nothing.
    EXPECT_EQ(registry.save(0), 0);
    EXPECT_EQ(platform::FilePanels::shown().size(), 2u);
    registry.windowLinks.saved = nullptr;
    platform::FilePanels::resetPolicy();
}

TEST_F(RegistryTest, SaveAsWritesTheChosenFileAndTheNoteTakesItsName) {
    record(40);
    registry.make("Recording", true);
    ASSERT_EQ(registry.save(0), 0);
    const fs::path copy = folder / "copy";
    EXPECT_EQ(registry.saveAs(0, copy.string()), 0);
    EXPECT_TRUE(fs::exists(folder / "copy.brainnote"));
    EXPECT_EQ(registry.names(), std::vector<std::string>{"copy"});
    EXPECT_EQ(registry.path(0), (folder / "copy.brainnote").string());
    EXPECT_EQ(registry.saveAs(0, (folder / "no such folder" / "x").string()), platform::errAEEventFailed);
    EXPECT_EQ(registry.names(), std::vector<std::string>{"copy"}) << "a failed save renames nothing";
    EXPECT_EQ(registry.saveAs(1, copy.string()), platform::errAENoSuchObject);
}

TEST(DocumentNames, UntitledAreTheNamesTheRegistryGivesNewNotes) {
    const std::pair<const char*, bool> cases[] = {
        {"Untitled", true},     {"Untitled 2", true},
        {"Untitled 12", true},  {"Untitled 0", false},
        {"Untitled2", false},   {"Untitled x", false},
        {"Untitled ", false},   {"untitled", false},
        {"My Untitled", false}, {"Xelo16022007-070351AM", false},
    };
    for (const auto& [name, untitled] : cases)
        EXPECT_EQ(DocumentRegistry::isUntitledName(name), untitled) << name;
}

// The notes opened and saved lately: newest first, each once, at most ten, kept in a file from
// one run to the next once the program names one.
TEST(RecentDocuments, NewestFirstEachOnceAtMostTenAndKeptInAFile) {
    RecentDocuments& recent = RecentDocuments::shared();
    const fs::path file = testFolder() / "recent";
    fs::remove(file);
    recent.keepIn(file);
    EXPECT_TRUE(recent.paths().empty());
    for (int n = 0; n < 12; ++n) recent.add("/notes/" + std::to_string(n) + ".brainnote");
    recent.add("/notes/5.brainnote");
    ASSERT_EQ(recent.paths().size(), RecentDocuments::kMost);
    EXPECT_EQ(recent.paths()[0], "/notes/5.brainnote");
    EXPECT_EQ(recent.paths()[1], "/notes/11.brainnote");
    EXPECT_EQ(std::count(recent.paths().begin(), recent.paths().end(), "/notes/5.brainnote"), 1);
    EXPECT_EQ(recent.paths().back(), "/notes/2.brainnote");
    recent.add("/notes/a\nb");  // a path that cannot be one line of the file is not kept
    EXPECT_EQ(recent.paths()[0], "/notes/5.brainnote");
    const std::vector<std::string> kept = recent.paths();
    recent.keepIn(file);  // the next run reads them back
    EXPECT_EQ(recent.paths(), kept);
    const unsigned version = recent.version();
    recent.clear();
    EXPECT_NE(recent.version(), version);
    recent.keepIn(file);
    EXPECT_TRUE(recent.paths().empty());
    recent.keepIn({});
    fs::remove(file);
}

// A note is saved up to the play position. When that leaves out some of the recording the
// note holds (a note opened and saved while it plays), the save asks first and says how
// much it keeps; Cancel writes nothing.
TEST_F(RegistryTest, ASaveThatWouldLeaveOutPartOfTheRecordingAsksFirst) {
    record(2560);  // 10 s at 256 samples a second
    registry.make("Long", true);
    setRecModeX = 0;  // playing it back
    recordedEnd = 2560;
    ploop = 896;  // at 3.5 s
    const fs::path kept = folder / "kept.brainnote";
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer == 0 ? "Save" : "Cancel");
        platform::Alert::clearShown();
        platform::Alert::setAnswerPolicy([answer](const platform::Alert&) { return answer; });
        EXPECT_EQ(registry.saveAs(0, kept.string()), answer == 0 ? 0 : platform::userCanceledErr);
        ASSERT_EQ(platform::Alert::shown().size(), 1u);
        const auto& asked = platform::Alert::shown().front();
        EXPECT_EQ(asked.messageText, "Save only 00:00:03.500 of the 00:00:10.000 recorded?");
        EXPECT_NE(asked.informativeText.find("the last 00:00:06.500"), std::string::npos);
        EXPECT_NE(asked.informativeText.find("Save Whole Recording"), std::string::npos);
        EXPECT_EQ(fs::exists(kept), answer == 0);
    }
    platform::Alert::resetAnswerPolicy();
    EXPECT_EQ(registry.names(), std::vector<std::string>{"kept"});
    // The rule holds: what was saved ends at the play position.
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.openFile(kept.string(), Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(maxploop.load(), 896);

    // Nothing to leave out: no question.
    struct Case {
        const char* name;
        int recMode, at, end;
    };
    const Case kCases[] = {
        {"at the end of the recording", 0, 2560, 2560},
        {"recording", 1, 896, 2560},
        {"nothing recorded", 0, 896, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        record(2560);
        setRecModeX = c.recMode;
        recordedEnd = c.end;
        ploop = c.at;
        platform::Alert::clearShown();
        EXPECT_EQ(registry.saveAs(0, (folder / "other").string()), 0);
        EXPECT_TRUE(platform::Alert::shown().empty());
    }
}
