// The mixer's threads together: three decoding workers and the display link's thread
// while the main thread opens, plays, positions and drags, changes opacity and mask,
// resizes, reads the picture as the window does, and closes while playing. Run under the
// thread sanitizer by tools/test-tsan.sh.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/appkit/event.h"
#include "tests/movies/fixture.h"

namespace {

#if defined(__SANITIZE_THREAD__)
// The software renderer's own threads are not instrumented; it draws on the calling
// thread instead, so every access the sanitizer sees is ours.
[[maybe_unused]] const bool kOneRendererThread = [] { return ::setenv("LP_NUM_THREADS", "0", 0) == 0; }();
#endif

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

platform::Event mouse(const AMVideoMixView& view, platform::EventType type, platform::Point p) {
    return platform::Event::mouse(type, {p.x, view.frame().size.height - p.y});
}

}  // namespace

TEST(MixerThreads, OpenPlayPositionResizeAndCloseWhilePlaying) {
    SKIP_WITHOUT_OPENGL();
    platform::RunLoop::bindMainThread();
    platform::RunLoop::main().reset();
    auto rig = std::make_unique<MixerRig>();
    auto& c = rig->controller;
    for (int k = 0; k < 3; ++k) c.openChannelFileAtPath(k, mixerMovie(2 * k, 30, 160, 120));
    c.channelController(1)->setChannelOpacity(60);
    c.channelController(2)->setChannelOpacity(80);
    c.togglePlayback(nullptr);
    ASSERT_TRUE(c.isPlaying());
    platform::ImageRGBA shown;
    for (int round = 0; round < 6; ++round) {
        platform::RunLoop::main().runOnce(platform::kDefaultRunLoopMode, 0.02);
        // Position and drag channel 1 while the link draws it.
        rig->position(1, true);
        rig->view->mouseDown(mouse(*rig->view, platform::EventType::LeftMouseDown, {780, 580}));
        rig->view->mouseDragged(
            mouse(*rig->view, platform::EventType::LeftMouseDragged, {760 - 10.0 * round, 560}));
        rig->view->mouseUp(mouse(*rig->view, platform::EventType::LeftMouseUp, {760, 560}));
        c.channelController(2)->setChannelShape(round % 4);
        c.channelController(1)->setChannelOpacity(40 + 10 * round);
        // Resize: the next refresh applies it.
        rig->view->setFrameSize({800.0 + 20 * (round % 2), 705});
        EXPECT_TRUE(rig->view->renderContent(shown));
        pause(25);
    }
    EXPECT_TRUE(c.channelController(0)->waitForFrameAt(60, 60.0));
    EXPECT_GT(c.channelController(2)->framesDecoded(), 1);
    // Opening stops; playing again; closing while playing.
    c.openChannelFileAtPath(1, mixerMovie(6, 30, 160, 120));
    EXPECT_FALSE(c.isPlaying());
    c.togglePlayback(nullptr);
    pause(60);
    EXPECT_TRUE(c.windowShouldClose(nullptr));
    EXPECT_FALSE(c.isPlaying());
    EXPECT_EQ(c.displayLink(), nullptr);
    rig.reset();
    platform::RunLoop::main().reset();
}
