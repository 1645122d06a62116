// The X server going away under a recording program (killed, or its session ended): the
// program ends as a quit does — its worker threads stopped, the device closed, "Xelo
// ended" said — and exits with status 1, rather than Xlib exiting at once from whichever
// thread noticed while the device reader still wrote into what exit() destroys.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>

#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/virtual_display.h"

namespace fs = std::filesystem;

TEST(DisplayLost, TheProgramEndsAsAQuitDoesWhenItsXServerGoesAway) {
    if (!fs::exists(builtProgram())) GTEST_SKIP() << "the program is not built";
    auto server = std::make_unique<VirtualDisplay>(1024, 768);
    if (!server->running()) GTEST_SKIP() << "Xvfb is not available";
    const fs::path dir = testOutputFolder("shell") / "display-lost";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The script would run far longer than the test: only the lost server ends it.
    XeloBeside xelo(dir.string(), "lost", server->name(), "frames 100000\nquit\n", "--simulate");
    ASSERT_TRUE(xelo.waitFor("Recorded ", 120)) << xelo.output();
    server.reset();

    const int status = xelo.finish(120);
    const std::string output = xelo.output();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(output.find("The display went away; the program ends"), std::string::npos);
    const size_t ended = output.find("Xelo ended");
    ASSERT_NE(ended, std::string::npos);
    EXPECT_GT(ended, output.find("applicationWillTerminate"));
    EXPECT_EQ(output.find("AddressSanitizer"), std::string::npos);
    EXPECT_EQ(output.find("ThreadSanitizer"), std::string::npos);
}
