#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/paths/paths.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;
using namespace platform::paths;

namespace {
struct Paths : ::testing::Test {
    fs::path home;
    void SetUp() override {
        home = testFolder(std::string("paths-") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override { fs::remove_all(home); }
};
}  // namespace

TEST_F(Paths, MacFoldersMapToXdgFolders) {
    struct Case {
        const char* mac;
        fs::path linux;
    } cases[] = {
        {"~/Library/Preferences/Xelo.plist", home / ".config/Xelo/Xelo.plist"},
        {"/Users/Shared/XeloBackups/CH0DATA.xelo", home / ".local/share/Xelo/XeloBackups/CH0DATA.xelo"},
        {"/Users/Shared/Xelo.mov", home / ".local/share/Xelo/Xelo.mov"},
        {"/Users/Shared", home / ".local/share/Xelo"},
        {"~/Movies/Untitled.mov", home / "Movies/Untitled.mov"},
        {"~/Desktop/export.txt", home / "Desktop/export.txt"},
        {"~/notes.txt", home / "notes.txt"},
        {"/Users/SharedX/a", "/Users/SharedX/a"},
        {"/System/Library/Sounds/Tink.aiff", "/System/Library/Sounds/Tink.aiff"},
        {"relative/name", "relative/name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mac);
        EXPECT_EQ(mapMacPath(c.mac), c.linux.string());
    }
    struct stat st {};
    ASSERT_EQ(::stat((home / ".local/share/Xelo").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_directory(home / ".config/Xelo"));
    EXPECT_FALSE(fs::exists(home / ".local/share/Xelo/XeloBackups"));  // only the mapped folder
}

TEST_F(Paths, EnvironmentAndUserDirsOverride) {
    ::setenv("XDG_CONFIG_HOME", (home / "cfg").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    fs::create_directories(home / "cfg");
    std::ofstream(home / "cfg/user-dirs.dirs") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                  "XDG_VIDEOS_DIR=\"/srv/videos\"\n";
    EXPECT_EQ(mapMacPath("~/Library/Preferences/a"), (home / "cfg/Xelo/a").string());
    EXPECT_EQ(mapMacPath("/Users/Shared/b"), (home / "data/Xelo/b").string());
    EXPECT_EQ(mapMacPath("~/Desktop/c", false), (home / "Schreibtisch/c").string());
    EXPECT_EQ(mapMacPath("~/Movies/d", false), "/srv/videos/d");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(preferencesFolder(), home / ".config/Xelo");
}

TEST_F(Paths, TmpIsPrivateAndNamesCannotClimbOut) {
    std::string tmp = mapMacPath("/tmp/Xelo4tmp.txt");
    fs::path folder = temporaryFolder();
    EXPECT_EQ(tmp, (folder / "Xelo4tmp.txt").string());
    EXPECT_NE(folder, fs::path("/tmp"));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(mapMacPath("/tmp/../etc/passwd"), (folder / "etc/passwd").string());
    EXPECT_EQ(mapMacPath("/Users/Shared/../../x"), (home / ".local/share/Xelo/x").string());
    EXPECT_EQ(mapMacPath("/tmpfile"), "/tmpfile");
}
