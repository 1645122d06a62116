#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/gl/offscreen.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/thread_count.h"

using namespace platform::gl;

// The software renderer runs a pool of worker threads for as long as the EGL display lives.
// Left running at exit they meet the leak checker's stop of every thread, whose tracer has
// crashed doing so under load. These tests run a fresh copy of this program and count its
// threads after the last of its exit work.
namespace {

// Made before any test runs, so that they are undone after everything a test sets up:
// the count last, the kept context just before it.
std::optional<size_t> threadsBefore;
struct CountAtTheEnd {
    ~CountAtTheEnd() {
        if (!threadsBefore) return;
        std::printf("threads before the display: %zu, at the very end: %zu\n", *threadsBefore, threadCount());
        std::fflush(stdout);
    }
} countAtTheEnd;
std::unique_ptr<OffscreenContext> keptToTheEnd;

std::unique_ptr<OffscreenContext> drawnContext() {
    threadsBefore = threadCount();
    auto c = OffscreenContext::create(64, 64);
    if (!c) return c;
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    (void)c->readPixels();
    return c;
}

}  // namespace

// Run only inside GlExit below (left out of the suite's lists).
TEST(GlAtExit, ContextGoneBeforeExit) {
    // On a machine of one core the renderer draws on the calling thread and has none to end.
    auto c = drawnContext();
    ASSERT_TRUE(c);
}

TEST(GlAtExit, ContextKeptByAProcessWideObject) {
    keptToTheEnd = drawnContext();
    ASSERT_TRUE(keptToTheEnd);
}

TEST(GlExit, TheRenderersThreadsEndWithTheProcessWhereverItsLastContextGoes) {
    if (!offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL here";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const char* inner : {"ContextGoneBeforeExit", "ContextKeptByAProcessWideObject"}) {
        SCOPED_TRACE(inner);
        int status = -1;
        const std::string out =
            runCommand(shellQuoted(self) + " --gtest_filter=GlAtExit." + inner + " 2>&1", status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
        const auto at = out.find("threads before the display: ");
        ASSERT_NE(at, std::string::npos) << out;
        int before = -1, after = -1;
        ASSERT_EQ(std::sscanf(out.c_str() + at, "threads before the display: %d, at the very end: %d",
                              &before, &after),
                  2)
            << out;
        EXPECT_EQ(after, before) << out;
    }
}
