#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/document/globals.h"
#include "desktop/document/registry.h"
#include "platform/script/runner.h"
#include "tests/document/document_fixture.h"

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
