// A phone peer over the loopback link: its band press, command and rotation records move the
// panel, publish their levels, run the music player and turn the 2D waterfall's camera.
#include "desktop/spectrum2d/AM2DSpectrumGLView.h"
#include "platform/gl/offscreen.h"
#include "tests/network/panel_fixture.h"

using phonelink::kSet;

TEST_F(PanelTest, PhoneRecordsReachThePanelTheLevelsThePlayerAndTheWaterfall) {
    ASSERT_TRUE(openWindow());
    tick(0.3);
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));

    // A press on band 2 from row 0 (m 1).
    ASSERT_TRUE(peer.sendRecord(16 * 1 + 2, 90, kSet));
    ASSERT_TRUE(pump([&] { return link->panel.bandSliders[1]->doubleValue() == 90.0; }));
    EXPECT_EQ(EyedeltaHSlider_valueX, 90.0f);
    EXPECT_EQ(link->frameState(2), 1);
    EXPECT_EQ(levels.of("BS2V0"), std::vector<double>{90});

    // Volume control on (83), then Play (4).
    ASSERT_TRUE(peer.sendRecord(16 * 1 + 13, 83, kSet));
    ASSERT_TRUE(peer.sendRecord(16 * 1 + 13, 4, kSet));
    ASSERT_TRUE(pump([&] { return link->panel.playButton->state() == 1; }));
    EXPECT_EQ(SoundControlX, 1);
    EXPECT_EQ(scripts(), std::vector<std::string>{itunes("play")});

    // Rotations, then rotation mode 1 (49): the 2D waterfall takes its angles from them.
    ASSERT_TRUE(peer.sendRecord(16 * 1 + 10, 140, kSet));
    ASSERT_TRUE(peer.sendRecord(16 * 1 + 11, 100, kSet));
    ASSERT_TRUE(peer.sendRecord(16 * 1 + 13, 49, kSet));
    ASSERT_TRUE(pump([&] { return XYZiPhoneX == 1; }));
    EXPECT_EQ(XSlider_valueX, 140.0f);
    EXPECT_EQ(YSlider_valueX, 100.0f);
    EXPECT_EQ(link->panel.rotationSliders[1]->doubleValue(), 100.0);
    EXPECT_EQ(levels.of("peakRV"), std::vector<double>{140}) << "published while the mode was 5";

    if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL here";
    {
        AM2DSpectrumGLView view(platform::NSMakeRect(0, 0, 320, 200));
        platform::ImageRGBA image;
        ASSERT_TRUE(view.renderContent(image));
        EXPECT_FLOAT_EQ(view.sphi, 140 - 122 + 90);
        EXPECT_FLOAT_EQ(view.stheta, 100 - 122 + 44.5);
    }
    platform::gl::OffscreenContext::clearCurrent();
    XYZiPhoneX = 0;
}
