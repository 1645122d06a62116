// The video channel: pictures of a 30 a second test pattern shown at desired rates, the
// usage gates, a new decoder and preview bounds after a clock restart, the device and
// bounds it reports, the aspect fit, and the preview view drawn (saved as a PNG).
#include <cmath>

#include "capture_fixture.h"
#include "desktop/document/window_state.h"
#include "platform/capture/camera.h"
#include "platform/media/picture_decoder.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/test_output.h"

namespace cap = platform::capture;

namespace {

class VideoTest : public CaptureTest {
  protected:
    void SetUp() override {
        CaptureTest::SetUp();
        video_ = SGVideo::initWithSeqGrab(grabber_.get());
        ASSERT_TRUE(video_);
        grabber_->setIdleFrequency(50);
    }
    void TearDown() override {
        video_.reset();
        CaptureTest::TearDown();
    }
    std::shared_ptr<SGVideo> video_;
};

}  // namespace

TEST_F(VideoTest, FramesShownAtTheDesiredRate) {
    showInWindow(*video_);
    // The first frames come before the minimum gap can be measured from a shown one.
    const struct {
        float rate;
        int shown;
    } cases[] = {{0, 31}, {10, 12}, {12.5f, 15}};  // the pictures of 0 .. 1 s
    for (const auto& c : cases) {
        video_->setDesiredPreviewFrameRate(c.rate);
        const int before = video_->framesShown(), decoders = video_->decodersBuilt();
        ASSERT_EQ(grabber_->preview(), 0);
        run(1.0);
        grabber_->stop();
        EXPECT_EQ(video_->framesShown() - before, c.shown) << "rate " << c.rate;
        // A shown time snapped ahead of the next picture's is no clock restart.
        EXPECT_EQ(video_->decodersBuilt() - decoders, 1) << "rate " << c.rate;
    }
}

TEST_F(VideoTest, UsageGatesPreviewAndRecording) {
    showInWindow(*video_);
    video_->setUsage(cap::seqGrabRecord);  // no preview bit
    ASSERT_EQ(grabber_->preview(), 0);
    run(0.5);
    grabber_->stop();
    EXPECT_EQ(video_->framesShown(), 0);
    ASSERT_EQ(grabber_->setCapturePath(testOutputPath("video-capture", "gates.mov"), 513), 0);
    video_->setUsage(cap::seqGrabRecord | cap::seqGrabPreview);  // not played while recording
    ASSERT_EQ(grabber_->record(), 0);
    run(0.5);
    grabber_->stop();
    EXPECT_EQ(video_->framesShown(), 0);
    EXPECT_GT(grabber_->seqGrabComponent()->lastPicturesWritten(), 10) << "recorded all the same";
    video_->setUsage(cap::seqGrabRecord | cap::seqGrabPlayDuringRecord);
    ASSERT_EQ(grabber_->setCapturePath(testOutputPath("video-capture", "gates.mov"), 513), 0);
    ASSERT_EQ(grabber_->record(), 0);
    run(0.5);
    grabber_->stop();
    EXPECT_GT(video_->framesShown(), 10);
}

TEST_F(VideoTest, NothingIsShownOutsideAWindow) {
    ASSERT_EQ(grabber_->preview(), 0);
    run(0.5);
    grabber_->stop();
    EXPECT_EQ(video_->framesShown(), 0);
    EXPECT_EQ(video_->decodersBuilt(), 0);
}

TEST_F(VideoTest, AClockRestartBuildsANewDecoderAndSetsTheBoundsAgain) {
    showInWindow(*video_);
    video_->setPreviewQuality(256);
    ASSERT_EQ(grabber_->preview(), 0);
    run(0.5);
    EXPECT_EQ(video_->decodersBuilt(), 1);
    EXPECT_EQ(video_->previewBounds(), platform::NSMakeRect(300, 300, 640, 480));
    EXPECT_EQ(posted(SGVideoPreviewViewBoundsChangedNotification), 1);
    EXPECT_EQ(video_->decoder()->scalingFilter(), platform::media::scalingFilterOf(256));
    grabber_->stop();
    video_->setPreviewQuality(1023);  // takes effect with the next decoder
    ASSERT_EQ(grabber_->preview(), 0);
    run(0.5);
    grabber_->stop();
    EXPECT_EQ(video_->decodersBuilt(), 2);
    EXPECT_EQ(video_->decoder()->scalingFilter(), platform::media::scalingFilterOf(1023));
    EXPECT_EQ(posted(SGVideoPreviewViewBoundsChangedNotification), 2) << "reset silently, set again";
    EXPECT_EQ(video_->previewBounds(), platform::NSMakeRect(300, 300, 640, 480));
}

TEST_F(VideoTest, BoundsDeviceAndSummary) {
    EXPECT_EQ(video_->srcVideoBounds(), platform::NSMakeRect(0, 0, 640, 480));
    EXPECT_EQ(video_->outputBounds(), platform::NSMakeRect(0, 0, 640, 480));
    EXPECT_EQ(video_->selectedDevice(), "Test Pattern");
    EXPECT_NE(video_->summaryString().find("] SGVideo: Test Pattern"), std::string::npos);
    EXPECT_EQ(video_->summaryString()[0], '[');
    EXPECT_EQ(video_->usage(), cap::seqGrabRecord | cap::seqGrabPreview);
    int32_t own = 0;
    grabber_->seqGrabComponent()->getChannelUsage(video_->chanComponent(), own);
    EXPECT_EQ(own, cap::seqGrabRecord) << "preview is never the grabber's";
    video_->setPreviewBounds(platform::NSMakeRect(10, 10, 64, 48));
    video_->setPreviewBounds(platform::NSMakeRect(99, 99, 64, 48));  // same size: ignored
    EXPECT_EQ(posted(SGVideoPreviewViewBoundsChangedNotification), 1);
    EXPECT_EQ(video_->previewBounds().origin.x, 10);
    EXPECT_EQ(video_->setDevice("No Such Camera"), cap::noDeviceForChannel);
    EXPECT_EQ(video_->selectedDevice(), "Test Pattern");
}

TEST(CenterSizeWithinRect, KeepsTheAspectRatioCentred) {
    const struct {
        platform::Size size;
        platform::Rect in, out;
    } cases[] = {
        {{4, 3}, {{0, 0}, {1000, 500}}, {{1000.0 / 6, 0}, {2000.0 / 3, 500}}},  // wide: centred across
        {{4, 3}, {{10, 20}, {400, 600}}, {{10, 170}, {400, 300}}},              // tall: centred up
        {{4, 3}, {{5, 5}, {400, 300}}, {{5, 5}, {400, 300}}},                   // same ratio: unchanged
    };
    for (const auto& c : cases) {
        const auto r = centerSizeWithinRect(c.size, c.in);
        EXPECT_NEAR(r.origin.x, c.out.origin.x, 1e-9);
        EXPECT_NEAR(r.origin.y, c.out.origin.y, 1e-9);
        EXPECT_NEAR(r.size.width, c.out.size.width, 1e-9);
        EXPECT_NEAR(r.size.height, c.out.size.height, 1e-9);
    }
    const auto r = centerSizeWithinRect({4, 3}, {{0, 0}, {1000, 500}});
    EXPECT_NEAR(r.size.width, 666.67, 0.01);
    EXPECT_NEAR(r.origin.x, 166.67, 0.01);
}

TEST_F(VideoTest, ThePreviewViewDrawsTheNewestPictureAndSizesTheMovieWindow) {
    showInWindow(*video_);
    SampleCIView* view = video_->previewView();
    ASSERT_NE(view, nullptr);
    view->setFrame(platform::NSMakeRect(0, 0, 640, 400));  // wider than 4:3: bars left and right
    ASSERT_EQ(grabber_->preview(), 0);
    run(2.0);
    grabber_->stop();
    ASSERT_TRUE(view->image());
    platform::ImageRGBA drawn;
    if (!view->renderContent(drawn)) GTEST_SKIP() << "no OpenGL here";
    platform::writePNG(drawn, testOutputPath("video-capture", "preview.png"));
    ASSERT_EQ(drawn.width, 640);
    ASSERT_EQ(drawn.height, 400);
    EXPECT_EQ(NomalQTSizeR.width, 655.0f);
    EXPECT_EQ(NomalQTSizeR.height, 472.0f);
    // 4:3 in 640 x 400: 533.33 wide, from x = 53.33; black outside.
    EXPECT_EQ(drawn.at(20, 200)[0], 0);
    EXPECT_EQ(drawn.at(620, 200)[0], 0);
    platform::ImageRGBA picture(534, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 534; ++x) {
            const auto p = drawn.at(std::min(639, x + 54), y);
            std::copy(p.begin(), p.end(), picture.pixels.begin() + (y * 534 + x) * 4);
        }
    EXPECT_EQ(cap::TestPatternSource::readCounter(picture), 60) << "the newest frame of two seconds";
}

TEST(NSOpaqueGrayRulerView, FillsItselfWithOpaqueGrey) {
    NSOpaqueGrayRulerView view(platform::NSMakeRect(0, 0, 8, 4));
    platform::ImageRGBA drawn;
    ASSERT_TRUE(view.renderContent(drawn));
    ASSERT_EQ(drawn.width, 8);
    EXPECT_EQ(drawn.at(7, 3), (std::array<uint8_t, 4>{224, 224, 224, 255}));
    EXPECT_FALSE(view.isFlipped());
    EXPECT_TRUE(view.isOpaque());
}
