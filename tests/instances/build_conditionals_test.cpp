// tools/check-layers refuses a preprocessor conditional on the build in desktop/: the builds
// differ only by the edition their entry chooses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "tests/support/test_output.h"

namespace {

namespace fs = std::filesystem;

int checkLayers(const fs::path& root) {
    const std::string command = shellQuoted(XELO_SOURCE_DIR "/tools/check-layers") + " " +
                                shellQuoted(root.string()) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(BuildConditionals, ACheckOnTheBuildFailsAndOtherConditionalsPass) {
    const fs::path root = testFolder() / "xelo layers";
    struct Case {
        const char* text;
        int status;
    } cases[] = {
        {"#if defined(__x86_64__)\n#endif\n", 0},
        {"#ifndef XELO_BUILT_RESOURCES\n#endif\n", 0},
        {"#ifdef XELOSOUND_C\n#endif\n", 1},
        {"#if XELO_INSTANCE == 'B'\n#endif\n", 1},
        {"#if 0\n#elif defined(XELO_EDITION_A)\n#endif\n", 1},
        {"  #  ifndef INSTANCE_BUILD\n#endif\n", 1},
    };
    for (const Case& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root / "platform");
        fs::create_directories(root / "desktop" / "shell");
        std::ofstream(root / "desktop" / "shell" / "probe.cpp") << c.text;
        EXPECT_EQ(checkLayers(root), c.status) << c.text;
    }
    fs::remove_all(root);
}
