// The phone server composition window: the phone link started once with its start values,
// the composition's inputs, its picture against the stored reference, its music-player
// commands and the quit when it closes.
#include <cstdlib>
#include <filesystem>

#include "desktop/network/AppController.h"
#include "platform/composer/composition.h"
#include "platform/quartz/canvas2d.h"
#include "tests/network/panel_fixture.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;
using platform::composer::CompositionView;

class ServerTest : public PanelTest {
  protected:
    void TearDown() override {
        if (auto* c = AppController::current(); c && c->window && c->window->isOpen()) {
            c->window->willClose = nullptr;
            c->window->close();
        }
        PanelTest::TearDown();
    }
    static double input(CompositionView* view, const char* key) {
        const auto& v = view->value(key);
        return std::holds_alternative<double>(v) ? std::get<double>(v) : -1;
    }
    static std::string text(CompositionView* view, const char* key) {
        const auto& v = view->value(key);
        return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "";
    }
};

TEST_F(ServerTest, FirstActivationStartsThePhoneLinkOnceWithTheStartValues) {
    PostCounter shown("showServerWindowNotification");
    AppController* server = AppController::showPhoneServer();
    ASSERT_NE(server, nullptr);
    ASSERT_NE(server->qcView->composition(), nullptr) << "the composition loads from the resources";
    EXPECT_EQ(server->qcView->composition()->name(), "LatheCrop3Server");
    EXPECT_EQ(count("windowDidBecomeKey: "), 1u);
    EXPECT_EQ(firsttimeOpenServer, 0);
    EXPECT_EQ(shown.count, 1);
    link = AMSoundControllerX::current();
    ASSERT_NE(link, nullptr) << "the phone link window came with it";
    EXPECT_TRUE(link->movieWindow->isVisible());

    const double bands[8] = {128, 128, 180, 1, 180, 180, 180, 180};
    const char* keys[8] = {"BS1", "BS2", "BS3", "BS4", "BS5", "BS6", "BS7", "BS8"};
    for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(input(server->qcView, keys[k]), bands[k] / 255.0) << keys[k];
    EXPECT_NEAR(input(server->qcView, "BS1"), 0.50196, 1e-5);
    EXPECT_NEAR(input(server->qcView, "BS4"), 0.0039215, 1e-7);
    EXPECT_EQ(input(server->qcView, "RotationX"), 128.0);
    EXPECT_EQ(input(server->qcView, "RotationY"), 128.0);
    EXPECT_EQ(input(server->qcView, "RotationZ"), 0.0);
    EXPECT_EQ(text(server->qcView, "iPhoneConnection"), "wait iPhoneConnect");
    EXPECT_EQ(ThetaHSlider_valueX, 1.0f);
    EXPECT_EQ(BetaHSlider_valueX, 180.0f);

    // Later activations only print; needStartServer has nothing to do; openROzIvediServer
    // loads the phone link window again every time.
    server->window->makeKeyAndOrderFront();
    EXPECT_EQ(count("windowDidBecomeKey: "), 2u);
    EXPECT_EQ(shown.count, 1);
    AMSoundControllerX* first = AMSoundControllerX::current();
    server->needStartServer(nullptr);
    EXPECT_EQ(AMSoundControllerX::current(), first);
    server->openROzIvediServer(nullptr);
    EXPECT_NE(AMSoundControllerX::current(), first);
    server->changeColorToBlue(nullptr);
    EXPECT_EQ(shown.count, 2);

    // The inputs follow the globals only when asked.
    XSlider_valueX = 140;
    iPhoneConnectionMessage = "iPhone Connection Started!";
    EXPECT_EQ(input(server->qcView, "RotationX"), 128.0);
    platform::NotificationCenter::defaultCenter().post("needUpdateQCimageNotification", this);
    EXPECT_EQ(input(server->qcView, "RotationX"), 140.0);
    EXPECT_EQ(text(server->qcView, "iPhoneConnection"), "iPhone Connection Started!");
}

TEST_F(ServerTest, WithoutThePhoneLinkInterfaceNoStartValuesAreSet) {
    platform::InterfaceRegistry::shared().remove("AMDrawerSoundXz");
    AppController* server = AppController::showPhoneServer();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(count("Failed to load AMDrawerSoundXz.nib"), 1u);
    EXPECT_EQ(firsttimeOpenServer, 0) << "the window clears the flag all the same";
    EXPECT_EQ(EyedeltaLSlider_valueX, 0.0f);
    EXPECT_EQ(input(server->qcView, "BS1"), -1) << "no inputs set";
    firsttimeOpenServer = 1;
    server->needStartServer(nullptr);
    EXPECT_EQ(firsttimeOpenServer, 1) << "a later call tries again";
}

TEST_F(ServerTest, MusicPlayerCommandsRunPlayAndPauseOnceUntilAnotherHasRun) {
    AppController* server = AppController::showPhoneServer();
    ASSERT_NE(server, nullptr);
    server->PlayiTune();
    server->PlayiTune();
    server->PauseiTune();
    server->PlayiTune();
    server->NextTrackiTune();
    server->NextTrackiTune();
    server->PreviousTrackiTune();
    EXPECT_EQ(scripts(),
              (std::vector<std::string>{"tell application \"itunes\"\nplay\nend tell",
                                        "tell application \"itunes\"\npause\nend tell",
                                        "tell application \"itunes\"\nplay\nend tell",
                                        "tell application \"itunes\"\n next track \nend tell",
                                        "tell application \"itunes\"\n next track \nend tell",
                                        "tell application \"itunes\"\n previous track \nend tell"}));
}

TEST_F(ServerTest, ClosingTheWindowQuitsTheProgram) {
    AppController* server = AppController::showPhoneServer();
    ASSERT_NE(server, nullptr);
    server->window->performClose();
    EXPECT_EQ(quits, 1);
}

TEST(LatheCrop3Server, ItsPictureMatchesTheStoredReference) {
    auto c = platform::composer::builtInComposition("LatheCrop3Server");
    ASSERT_TRUE(c);
    const double bands[8] = {128, 128, 180, 1, 180, 180, 180, 180};
    const char* keys[8] = {"BS1", "BS2", "BS3", "BS4", "BS5", "BS6", "BS7", "BS8"};
    for (int k = 0; k < 8; ++k) c->setValue(keys[k], bands[k] / 255.0);
    c->setValue("RotationX", 128.0);
    c->setValue("RotationY", 128.0);
    c->setValue("RotationZ", 0.0);
    c->setValue("iPhoneConnection", std::string("wait iPhoneConnect"));
    platform::Canvas2D canvas(480, 360);
    c->render(canvas);
    const auto image = canvas.image();

    const fs::path reference =
        fs::path(XELO_SOURCE_DIR) / "tests" / "network" / "references" / "LatheCrop3Server.png";
    const char* update = std::getenv("XELO_UPDATE_REFERENCES");
    if (update && std::string(update) == "1") {
        fs::create_directories(reference.parent_path());
        canvas.writePNG(reference.string());
    }
    auto stored = platform::readPNG(reference.string());
    ASSERT_TRUE(stored) << "no reference " << reference;
    ASSERT_EQ(stored->width, image.width);
    ASSERT_EQ(stored->height, image.height);
    size_t off = 0;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        int d = 0;
        for (size_t ch = 0; ch < 3; ++ch)
            d += std::abs(int(image.pixels[i + ch]) - int(stored->pixels[i + ch]));
        off += d > 24;
    }
    const double share = double(off) / double(image.pixels.size() / 4);
    const fs::path actual = testOutputPath("network", "LatheCrop3Server.actual.png");
    if (share > 0.01) canvas.writePNG(actual.string());
    EXPECT_LT(share, 0.01) << "see " << actual;

    // The rotations and the bands change the picture.
    c->setValue("RotationX", 200.0);
    c->setValue("BS8", 0.0);
    platform::Canvas2D turned(480, 360);
    c->render(turned);
    EXPECT_NE(turned.image().pixels, image.pixels);
}
