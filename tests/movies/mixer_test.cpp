// The movie mixer: its layout tables, handles and drags, channel defaults, opening and
// playing (opening stops, every start rewinds), the window's own masks, and a composite
// of three movies with masks and opacities drawn offscreen and checked at pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/appkit/event.h"
#include "platform/foundation/log.h"
#include "platform/media/movie.h"
#include "platform/quartz/canvas2d.h"
#include "tests/movies/fixture.h"
#include "tests/support/test_output.h"

using platform::Point;
using platform::Rect;

// Fontconfig keeps its caches to the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

void expectRect(Rect got, Rect want) {
    EXPECT_DOUBLE_EQ(got.origin.x, want.origin.x);
    EXPECT_DOUBLE_EQ(got.origin.y, want.origin.y);
    EXPECT_DOUBLE_EQ(got.size.width, want.size.width);
    EXPECT_DOUBLE_EQ(got.size.height, want.size.height);
}

// The movie time units (600 a second) a clock running at rate 1 from `since` has reached by
// now, rounded up: what a clock started then may show at most, however loaded the machine.
int64_t unitsSince(std::chrono::steady_clock::time_point since) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    return static_cast<int64_t>(std::ceil(seconds * 600.0)) + 1;
}

// A mouse event at a point of the (flipped) view.
platform::Event at(const AMVideoMixView& view, platform::EventType type, Point p) {
    return platform::Event::mouse(type, {p.x, view.frame().size.height - p.y});
}

}  // namespace

TEST(MixerLayout, VideoRectangleAndThumbnailsFollowTheView) {
    struct Case {
        double width, height;
        Rect video;
    };
    const Case cases[] = {
        {800, 705, {{0, 0}, {800, 600}}},
        {1000, 705, {{100, 0}, {800, 600}}},
        // Narrower than 4:3 above the strip: the width decides.
        {640, 705, {{0, 0}, {640, 480}}},
        // Wider than 4:3 above the strip: the height decides.
        {720, 585, {{40, 0}, {640, 480}}},
        {960, 825, {{0, 0}, {960, 720}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        expectRect(mixerVideoRect({c.width, c.height}), c.video);
    }
    for (int k = 0; k < 3; ++k)
        expectRect(mixerThumbnailRect({800, 705}, k), {{210.0 + 130 * k, 615}, {120, 90}});
    // The reference space maps onto the video rectangle.
    expectRect(mixerTargetInView({{360, 240}, {360, 240}}, {{100, 0}, {800, 600}}), {{500, 300}, {400, 300}});
}

TEST(MixerLayout, HandlesAreTheCornerSquaresInTheirOrder) {
    const Rect r{{100, 50}, {200, 100}};
    struct Case {
        Point p;
        int handle;
    };
    const Case cases[] = {
        {{100, 50}, 1}, {{119, 69}, 1},  {{299, 50}, 2}, {{299, 149}, 4}, {{100, 149}, 3},
        {{120, 70}, 0}, {{200, 100}, 0}, {{280, 69}, 2}, {{99, 50}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(mixerHandleAt(c.p, r), c.handle) << c.p.x << "," << c.p.y;
    // Overlapping squares of a small rectangle: the first in order wins.
    EXPECT_EQ(mixerHandleAt({105, 55}, {{100, 50}, {10, 10}}), 1);
}

TEST(MixerLayout, DraggingEachHandleMovesItsCorner) {
    const Rect t{{100, 100}, {200, 100}};
    const Point d{40, 30};
    struct Case {
        int handle;
        Rect want;
    };
    const Case cases[] = {
        {0, {{140, 130}, {200, 100}}}, {1, {{140, 130}, {160, 70}}},  {2, {{100, 130}, {240, 70}}},
        {3, {{140, 100}, {160, 130}}}, {4, {{100, 100}, {240, 130}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        expectRect(mixerDraggedRect(t, c.handle, d), c.want);
    }
    // Past the opposite corner: mirrored, no limit.
    expectRect(mixerDraggedRect(t, 4, {-300, 0}), {{100, 100}, {-100, 100}});
    expectRect(mixerNormalizedRect({{100, 100}, {-100, -20}}), {{0, 80}, {100, 20}});
}

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
    }
    void TearDown() override { platform::RunLoop::main().reset(); }
};

TEST_F(Mixer, ChannelsStartWholeChannelZeroOpaqueTheOthersInvisible) {
    SKIP_WITHOUT_OPENGL();
    MixerRig rig;
    auto& c = rig.controller;
    EXPECT_EQ(c.currentChannelPositioned.load(), -1);
    EXPECT_FALSE(c.isPlaying());
    EXPECT_FALSE(c.masterTimeBase);
    for (int k = 0; k < 3; ++k) {
        c.openChannelFileAtPath(k, mixerMovie(2 * k));
        auto channel = c.channelController(k);
        ASSERT_TRUE(channel);
        expectRect(channel->targetRect(), {{0, 0}, {720, 480}});
        EXPECT_TRUE(rig.switches[k]->isEnabled());
        EXPECT_TRUE(channel->hasFrame());
    }
    EXPECT_EQ(c.channelController(0)->channelOpacity(), 100.0);
    EXPECT_FLOAT_EQ(c.channelController(0)->opacity(), 1.0f);
    for (int k : {1, 2}) {
        EXPECT_FALSE(c.channelController(k)->channelOpacity().has_value());
        EXPECT_FLOAT_EQ(c.channelController(k)->opacity(), 0.0f);
    }
    EXPECT_EQ(c.masterTimeBase, c.channelController(0)->timeBase());
    // A tag outside 0..2 drops the channel.
    c.openChannelFileAtPath(3, mixerMovie(0));
    EXPECT_FALSE(c.channelController(3));
}

TEST_F(Mixer, AFileThatDoesNotOpenLeavesTheSlotEmptyAndLogs) {
    SKIP_WITHOUT_OPENGL();
    MixerRig rig;
    auto& c = rig.controller;
    c.openChannelFileAtPath(0, mixerMovie(0));
    ASSERT_TRUE(c.masterTimeBase);
    platform::LogCapture log;
    c.openChannelFileAtPath(0, "/nonexistent/clip.mov");
    EXPECT_NE(log.text().find("NewMovieFromProperties failed with"), std::string::npos) << log.text();
    EXPECT_FALSE(c.channelController(0));
    EXPECT_FALSE(c.masterTimeBase);
    EXPECT_TRUE(rig.switches[0]->isEnabled());
}

TEST_F(Mixer, PlayingRewindsEveryStartAndOpeningStops) {
    SKIP_WITHOUT_OPENGL();
    MixerRig rig;
    auto& c = rig.controller;
    c.openChannelFileAtPath(0, mixerMovie(0));
    c.openChannelFileAtPath(1, mixerMovie(2));
    EXPECT_STREQ(c.playButtonImage(), "FS_Play_Normal.tif");
    c.togglePlayback(nullptr);
    ASSERT_TRUE(c.isPlaying());
    EXPECT_STREQ(c.playButtonImage(), "FS_Pause_Normal.tif");
    EXPECT_EQ(rig.play.title(), "Pause");
    EXPECT_TRUE(c.hasHousekeepingTimer());
    // Both movies run on: frames well into the movie arrive (the deadline is for a channel
    // that never gets there).
    EXPECT_TRUE(c.channelController(0)->waitForFrameAt(300, 60.0));
    EXPECT_TRUE(c.channelController(1)->waitForFrameAt(300, 60.0));
    c.togglePlayback(nullptr);
    EXPECT_FALSE(c.isPlaying());
    EXPECT_FALSE(c.hasHousekeepingTimer());
    EXPECT_STREQ(c.playButtonImage(), "FS_Play_Normal.tif");
    const int64_t stoppedAt = c.channelController(0)->timeBase()->time();
    EXPECT_GE(stoppedAt, 300);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(c.channelController(0)->timeBase()->time(), stoppedAt);
    // Starting again begins both from 0: no further on than the time that has passed since.
    const auto restarted = std::chrono::steady_clock::now();
    c.togglePlayback(nullptr);
    for (int k : {0, 1}) EXPECT_LE(c.channelController(k)->timeBase()->time(), unitsSince(restarted)) << k;
    // Opening a file while playing stops first.
    c.openChannelFileAtPath(2, mixerMovie(4));
    EXPECT_FALSE(c.isPlaying());
    EXPECT_STREQ(c.playButtonImage(), "FS_Play_Normal.tif");
    ASSERT_TRUE(c.channelController(2));
}

TEST_F(Mixer, SlavedChannelsFollowChannelZerosClock) {
    SKIP_WITHOUT_OPENGL();
    MixerRig rig;
    auto& c = rig.controller;
    c.openChannelFileAtPath(0, mixerMovie(0));
    c.openChannelFileAtPath(1, mixerMovie(2));
    c.useMasterTimeBase = true;
    c.togglePlayback(nullptr);
    EXPECT_EQ(c.channelController(1)->timeBase()->master(), c.masterTimeBase);
    EXPECT_FALSE(c.channelController(0)->timeBase()->master());
    // Moving channel 0's clock moves channel 1's with it.
    const auto moved = std::chrono::steady_clock::now();
    c.masterTimeBase->setTime(3000);
    const auto slaved = c.channelController(1)->timeBase()->time();
    EXPECT_GE(slaved, 3000);
    EXPECT_LE(slaved, 3000 + unitsSince(moved));
    c.togglePlayback(nullptr);
    // Unslaved, each channel keeps its own clock.
    MixerRig own;
    own.controller.openChannelFileAtPath(0, mixerMovie(0));
    own.controller.openChannelFileAtPath(1, mixerMovie(2));
    const auto ownStarted = std::chrono::steady_clock::now();
    own.controller.togglePlayback(nullptr);
    EXPECT_FALSE(own.controller.channelController(1)->timeBase()->master());
    own.controller.masterTimeBase->setTime(3000);
    EXPECT_LE(own.controller.channelController(1)->timeBase()->time(), unitsSince(ownStarted));
    own.controller.togglePlayback(nullptr);
}

TEST_F(Mixer, PositioningPicksOneChannelAndDragsScaleWithTheView) {
    SKIP_WITHOUT_OPENGL();
    struct Case {
        double width, height;  // the view: V is 640 x 480 or 960 x 720
        Point grow;            // the rectangle's growth in reference units for a (40, 30) drag
    };
    // The picture is 4:3, so the reference space's 720 x 480 stretches: 40 points across
    // are 45 units at 640 wide and 30 at 960.
    const Case cases[] = {{640, 585, {45, 30}}, {960, 825, {30, 20}}};
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.width);
        MixerRig rig(cs.width, cs.height);
        auto& c = rig.controller;
        c.openChannelFileAtPath(1, mixerMovie(2));
        auto channel = c.channelController(1);
        ASSERT_TRUE(channel);
        // No channel positioned: a click does nothing.
        rig.view->mouseDown(at(*rig.view, platform::EventType::LeftMouseDown, {cs.width - 5, 5}));
        rig.view->mouseDragged(at(*rig.view, platform::EventType::LeftMouseDragged, {cs.width + 35, 35}));
        expectRect(channel->targetRect(), {{0, 0}, {720, 480}});
        rig.position(1, true);
        EXPECT_EQ(c.currentChannelPositioned.load(), 1);
        const Rect v = c.mainVideoRect();
        const Point corner{v.size.width - 5, v.size.height - 5};
        rig.view->mouseDown(at(*rig.view, platform::EventType::LeftMouseDown, corner));
        rig.view->mouseDragged(
            at(*rig.view, platform::EventType::LeftMouseDragged, {corner.x + 40, corner.y + 30}));
        rig.view->mouseUp(at(*rig.view, platform::EventType::LeftMouseUp, {corner.x + 40, corner.y + 30}));
        expectRect(channel->targetRect(), {{0, 0}, {720 + cs.grow.x, 480 + cs.grow.y}});
        // Turning the switch off ends positioning.
        rig.position(1, false);
        EXPECT_EQ(c.currentChannelPositioned.load(), -1);
    }
}

TEST_F(Mixer, AMirroredChannelCanStillBePickedAndDraggedBack) {
    SKIP_WITHOUT_OPENGL();
    MixerRig rig(960, 825);  // V is 960 x 720: 4/3 points a unit across, 3/2 down
    auto& c = rig.controller;
    c.openChannelFileAtPath(0, mixerMovie(0));
    rig.position(0, true);
    auto channel = c.channelController(0);
    channel->setTargetRect({{400, 100}, {-200, 100}});  // shown over units 200..400 across
    // A click inside what is shown takes it; the stored rectangle is kept as it is.
    rig.view->mouseDown(at(*rig.view, platform::EventType::LeftMouseDown, {400, 225}));
    rig.view->mouseDragged(at(*rig.view, platform::EventType::LeftMouseDragged, {400 + 40.0 / 3, 240}));
    expectRect(channel->targetRect(), {{410, 110}, {-200, 100}});
    // The shown top-left corner (the stored top-right one) dragged 300 units right, past
    // the other edge: the right way round again.
    rig.view->mouseDown(at(*rig.view, platform::EventType::LeftMouseDown, {285, 170}));
    rig.view->mouseDragged(at(*rig.view, platform::EventType::LeftMouseDragged, {685, 170}));
    expectRect(channel->targetRect(), {{410, 110}, {100, 100}});
}

TEST_F(Mixer, EachWindowOwnsItsMasksAndFreesThemAtTeardown) {
    SKIP_WITHOUT_OPENGL();
    auto first = std::make_unique<MixerRig>();
    MixerRig second;
    for (const auto* rig : {first.get(), &second})
        for (int i = 0; i < 4; ++i) {
            EXPECT_NE(rig->controller.masks().textures[static_cast<size_t>(i)], 0u) << i;
            EXPECT_FALSE(rig->controller.masks().pixels[static_cast<size_t>(i)].empty()) << i;
        }
    EXPECT_EQ(second.controller.masks().pixels[0].size(), 720u * 480u);
    EXPECT_EQ(second.controller.masks().pixels[3].size(), 720u * 480u * 4u);
    testing::internal::CaptureStdout();
    first.reset();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("deallocMixVideo\n"), std::string::npos);
    // The other window still draws its masks.
    second.controller.openChannelFileAtPath(0, mixerMovie(0));
    second.controller.channelController(0)->setChannelShape(0);
    platform::ImageRGBA out;
    second.view->setDirty(true);
    second.view->flushOutput();
    ASSERT_TRUE(second.view->renderContent(out));
    // Star: the middle is the movie, the top-left corner is cut away.
    EXPECT_EQ(out.at(400, 318)[3], 255);
    EXPECT_EQ(out.at(10, 10)[3], 0);
}

TEST_F(Mixer, CompositeOfThreeMoviesWithMasksAndOpacities) {
    SKIP_WITHOUT_OPENGL();
    MixerRig rig;
    auto& c = rig.controller;
    for (int k = 0; k < 3; ++k) c.openChannelFileAtPath(k, mixerMovie(2 * k));
    c.channelController(1)->setChannelOpacity(50);
    c.channelController(1)->setChannelShape(0);
    c.channelController(1)->setTargetRect({{0, 0}, {360, 480}});
    c.channelController(2)->setChannelOpacity(100);
    c.channelController(2)->setChannelShape(1);
    c.channelController(2)->setTargetRect({{360, 0}, {360, 480}});
    rig.position(2, true);
    platform::ImageRGBA out;
    ASSERT_TRUE(rig.view->renderContent(out));
    platform::writePNG(out, testOutputPath("movie-mixer", "mixer-composite.png"));

    const auto c0 = platform::media::syntheticColour(0), c2 = platform::media::syntheticColour(2),
               c4 = platform::media::syntheticColour(4);
    auto expectNear = [&out](int x, int y, double r, double g, double b, int alpha) {
        SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
        const auto p = out.at(x, y);
        EXPECT_NEAR(p[0], r, 10);
        EXPECT_NEAR(p[1], g, 10);
        EXPECT_NEAR(p[2], b, 10);
        if (alpha >= 0) {
            EXPECT_EQ(p[3], alpha);
        }
    };
    // Channel 1 at half opacity inside its star, channel 0 alone outside it.
    expectNear(200, 319, 0.5 * (c0[0] + c2[0]), 0.5 * (c0[1] + c2[1]), 0.5 * (c0[2] + c2[2]), -1);
    expectNear(8, 12, c0[0], c0[1], c0[2], 255);
    // Channel 2 inside the bubble under the bubble picture's faint white, channel 0 outside.
    expectNear(600, 250, 0.75 * c4[0] + 0.25 * 255, 0.75 * c4[1] + 0.25 * 255, 0.75 * c4[2] + 0.25 * 255, -1);
    expectNear(788, 30, c0[0], c0[1], c0[2], 255);
    // The thumbnails, whole and opaque, and the strip between them left clear.
    expectNear(270, 640, c0[0], c0[1], c0[2], 255);
    expectNear(400, 640, c2[0], c2[1], c2[2], 255);
    expectNear(530, 640, c4[0], c4[1], c4[2], 255);
    EXPECT_EQ(out.at(100, 650)[3], 0);
    // The positioned channel's red outline.
    expectNear(400, 300, 255, 0, 0, 255);
    rig.position(2, false);
    ASSERT_TRUE(rig.view->renderContent(out));
    EXPECT_LT(out.at(400, 300)[0], 200);
}
