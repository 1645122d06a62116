// The sound waterfall's view, frame by frame on an offscreen context with the model's pass
// recorded instead of drawn: the first frame's set-up, the presets and their glide, the
// reset presets' frame at once, the 128-column camera, the phone, the first drag, the
// requests, the clear colour of colour mode 1, and the key marks with the bytes the device
// port receives.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/network/globals.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/sound-waterfall/key_marks.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "platform/serial/serial.h"
#include "tests/sound-waterfall/fixture.h"
#include "tests/support/test_output.h"

namespace {

// The view with the model's pass recorded: what each pass was handed.
class RecordingView : public AM2DSpectrumSoundGLView {
  public:
    using AM2DSpectrumSoundGLView::AM2DSpectrumSoundGLView;
    std::vector<DisplayArgs2D> passes;

  protected:
    void drawModel(const DisplayArgs2D& a) override { passes.push_back(a); }
};

struct Camera {
    float sphi, stheta, x, y, depth;
};

void expectCamera(const DisplayArgs2D& a, Camera c, const std::string& what) {
    EXPECT_FLOAT_EQ(a.sph, c.sphi) << what;
    EXPECT_FLOAT_EQ(a.sthet, c.stheta) << what;
    EXPECT_FLOAT_EQ(a.Xposi, c.x) << what;
    EXPECT_FLOAT_EQ(a.Yposi, c.y) << what;
    EXPECT_FLOAT_EQ(a.sdept, c.depth) << what;
}

class SoundViewTest : public SoundWaterfallTest {
  protected:
    void SetUp() override {
        SoundWaterfallTest::SetUp();
        if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL here";
        AM2DSpectrumSound::sharedAM2DSpectrumSound().setInput(&input);
        view = std::make_unique<RecordingView>(platform::NSMakeRect(0, 0, 320, 200));
    }
    void TearDown() override {
        view.reset();
        AM2DSpectrumSound::sharedAM2DSpectrumSound().setInput(nullptr);
        platform::gl::OffscreenContext::clearCurrent();
        XYZiPhoneX = ABCiPhoneX = 0;
        smozeloopSound = 0;
        forGL = 0;
        SpectrumSoundLOGX = 0;
        setDemoNumber2DDidChangedSound = setDemoNumber2BDidChangedSound = 0;
        SoundWaterfallTest::TearDown();
    }
    // One redraw; the pass it handed the model.
    DisplayArgs2D redraw() {
        view->passes.clear();
        platform::ImageRGBA img;
        EXPECT_TRUE(view->renderContent(img));
        last = img;
        EXPECT_EQ(view->passes.size(), 1u) << "one pass a frame, never two halves";
        return view->passes.empty() ? DisplayArgs2D{} : view->passes.back();
    }
    // Redraws until the glide of the first frame's front preset is over.
    void settle() {
        redraw();
        while (view->setResetPositionXActive) redraw();
    }
    std::unique_ptr<RecordingView> view;
    platform::ImageRGBA last;
};

TEST_F(SoundViewTest, FirstFrameSetsUpOnceThenPresetsGlideInTenFramesAndTheEleventhIsExact) {
    testing::internal::CaptureStdout();
    redraw();
    redraw();
    const std::string log = testing::internal::GetCapturedStdout();
    size_t n = 0;
    for (size_t at = log.find("initGL 2Dwaterfall Sound"); at != std::string::npos;
         at = log.find("initGL 2Dwaterfall Sound", at + 1))
        ++n;
    EXPECT_EQ(n, 1u);
    EXPECT_NE(log.find("initGL 2Dwaterfall\n"), std::string::npos) << "the 2D set-up runs first";
    EXPECT_EQ(view->oneBrainwave, 1);
    EXPECT_EQ(view->positionZX, 1);
    while (view->setResetPositionXActive) redraw();

    // Shape code 5 (source 4) takes the single-layout row.
    view->setDemoNumber(4);
    EXPECT_EQ(view->oneBrainwave, 5);
    const Camera from{view->sphi, view->stheta, view->Xposition, view->Yposition, view->sdepth};
    const Camera to{60.25f, 52.25f, 2, 6, 78.75f};
    view->setPositionZ(2);
    for (int s = 0; s < 10; ++s) {
        const DisplayArgs2D a = redraw();
        auto at = [s](float c, float t) { return static_cast<float>(c + (static_cast<double>(t) - c) / 10.0 * s); };
        expectCamera(a,
                     {at(from.sphi, to.sphi), at(from.stheta, to.stheta), at(from.x, to.x), at(from.y, to.y),
                      at(from.depth, to.depth)},
                     "glide step " + std::to_string(s));
    }
    EXPECT_EQ(view->setResetPositionXActive, 0);
    EXPECT_EQ(smozeloopSound, 0);
    expectCamera(redraw(), to, "eleventh frame");
    EXPECT_EQ(positionZZSound, 2);

    // A preset outside 0..3 keeps the targets and still glides; a source outside 0..11
    // keeps the shape code and aims at the preset again.
    view->setPositionZ(7);
    EXPECT_EQ(view->setResetPositionXActive, 1);
    EXPECT_FLOAT_EQ(view->sdepthA, 78.75f);
    view->setDemoNumber(12);
    EXPECT_EQ(view->oneBrainwave, 5);
    EXPECT_EQ(view->positionZX, 7);
}

TEST_F(SoundViewTest, ResetPresetsDrawOnceAtTheTargetInTheViewsOwnContextOnly) {
    settle();
    view->setDemoNumber(0);  // the pair: shape code 1
    view->passes.clear();
    view->setResetPositionX(1);
    ASSERT_EQ(view->passes.size(), 1u);
    expectCamera(view->passes[0], {90, 44.5f, -2, -3, 115.75f}, "reset preset 1 of the pair");
    EXPECT_EQ(view->setResetPositionXActive, 1);
    view->passes.clear();
    view->setResetPositionX(0);
    ASSERT_EQ(view->passes.size(), 1u);
    EXPECT_EQ(view->passes[0].Xposi, 0.0f);
    // A view without a context of its own (as the class-wide one) draws nothing.
    RecordingView bare;
    bare.setResetPositionX(1);
    EXPECT_TRUE(bare.passes.empty());
    EXPECT_EQ(bare.setResetPositionXActive, 1);
    // Modes 0..3 of the view-mode request are reset presets.
    view->passes.clear();
    view->setDemoNumberB(2);
    EXPECT_EQ(view->passes.size(), 1u);
    EXPECT_EQ(view->positionZX, 2);
}

TEST_F(SoundViewTest, TheHundredTwentyEightColumnLayoutFixesTheCameraOfItsShapes) {
    settle();
    AMSerialPort::sharedAMSerialPort().initMalloc(1000);
    const auto up = platform::Event::key(platform::EventType::KeyDown, platform::kVK_UpArrow);
    struct Case {
        int source;  // shape code source + 1
        int columns;
        bool fixed;
        Camera camera;  // x, y, depth matter
    };
    const Case cases[] = {
        {0, 128, true, {0, 0, -2, 10, 225}},      {2, 128, true, {0, 0, 2, 9, 145.75f}},
        {3, 128, true, {0, 0, 2, 9, 145.75f}},    {6, 128, true, {0, 0, 2, 9, 145.75f}},
        {4, 128, false, {}},                      {0, 64, false, {}},
    };
    for (const Case& c : cases) {
        gridZSound = c.columns;
        view->setDemoNumber(c.source);
        while (view->setResetPositionXActive) redraw();
        const float y = view->Yposition, depth = view->sdepth;
        view->keyDown(up);
        const DisplayArgs2D a = redraw();
        const std::string what = "source " + std::to_string(c.source) + " at " + std::to_string(c.columns);
        if (c.fixed) {
            EXPECT_FLOAT_EQ(a.Xposi, c.camera.x) << what;
            EXPECT_FLOAT_EQ(a.Yposi, c.camera.y) << what;
            EXPECT_FLOAT_EQ(a.sdept, c.camera.depth) << what;
        } else {
            EXPECT_FLOAT_EQ(a.Yposi, y + 1) << what << ": the arrow key moves the camera";
            EXPECT_FLOAT_EQ(a.sdept, depth) << what;
        }
    }
}

TEST_F(SoundViewTest, PhoneSlidersAndTheFirstDrag) {
    settle();
    // The first event of a drag turns nothing; later ones a quarter of the movement.
    const float sphi = view->sphi, stheta = view->stheta;
    view->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {100, 100}));
    redraw();
    EXPECT_FLOAT_EQ(view->sphi, sphi);
    EXPECT_FLOAT_EQ(view->stheta, stheta);
    view->mouseDragged(platform::Event::mouse(platform::EventType::LeftMouseDragged, {140, 120}));
    redraw();
    EXPECT_FLOAT_EQ(view->sphi, sphi + 10);
    EXPECT_FLOAT_EQ(view->stheta, stheta + 5) << "upward movement raises the tilt";
    view->mouseUp(platform::Event::mouse(platform::EventType::LeftMouseUp, {140, 120}));
    EXPECT_EQ(view->mouse_down_count, 0u);

    // The phone's rotation and band sliders drive the camera while it says so.
    XYZiPhoneX = 3;
    ABCiPhoneX = 1;
    XSlider_valueX = 130;
    YSlider_valueX = 100;
    EyedeltaLSlider_valueX = 120;
    EyedeltaHSlider_valueX = 140;
    ThetaLSlider_valueX = 110;
    expectCamera(redraw(), {98, 22.5f, 4, 1, 105.75f}, "phone");
    XYZiPhoneX = 2;  // another mode leaves the rotation
    ABCiPhoneX = 0;
    view->sphi = 5;
    EXPECT_FLOAT_EQ(redraw().sph, 5);
}

TEST_F(SoundViewTest, ThePassCarriesTheSharedSoundSettingsAndTheRequestsApplyOnTheNextFrame) {
    settle();
    displayUnnModeX = 2;
    textureModeX = 1;
    RunTextureXSound = 1;
    PColor_valueX = 3;
    FColor_valueX = 4;
    StartFrequencyXXX = 11;
    SpectrumSoundLOGX = 1;
    view->Chigh = 0;
    view->setViewX(6);
    const DisplayArgs2D a = redraw();
    EXPECT_EQ(a.displayUnn, 2);
    EXPECT_EQ(a.texture, 1);
    EXPECT_EQ(a.RunTexture, 1);
    EXPECT_EQ(a.PColor, 3.0f);
    EXPECT_EQ(a.FColor, 4.0f);
    EXPECT_EQ(a.startFrequency, 11);
    EXPECT_EQ(a.scallM, 1);
    EXPECT_EQ(a.shapeC, 6);
    EXPECT_EQ(a.Coherencehigh, 0) << "the coherence-high flag is the view's, not forced";
    EXPECT_EQ(a.oneBrain, 1);
    displayUnnModeX = 3;
    textureModeX = 0;
    RunTextureXSound = 0;
    PColor_valueX = FColor_valueX = 1;
    StartFrequencyXXX = 0;

    view->setDemoNumberA(3);
    EXPECT_EQ(view->oneBrainwave, 1);
    EXPECT_EQ(redraw().oneBrain, 4);
    EXPECT_EQ(setDemoNumber2DDidChangedSound, 0);
    // A pending reset preset draws its frame at once inside the next redraw, then the glide's.
    setDemoNumber2BSound = 2;
    setDemoNumber2BDidChangedSound = 1;
    view->passes.clear();
    platform::ImageRGBA img;
    ASSERT_TRUE(view->renderContent(img));
    EXPECT_EQ(view->passes.size(), 2u);
    EXPECT_EQ(setDemoNumber2BDidChangedSound, 0);
    EXPECT_EQ(view->positionZX, 2);
}

TEST_F(SoundViewTest, ColourModeOneClearsWithTheStoredColourOfWindowForGL) {
    settle();
    clear_rgbaASound[0][5] = 1.0f;
    clear_rgbaASound[1][5] = 0.0f;
    clear_rgbaASound[2][5] = 0.0f;
    clear_rgbaASound[3][5] = 1.0f;
    view->setBackgroundColor(platform::Color{0, 0, 1, 1}, 2);
    redraw();
    auto pixel = [this] {
        const unsigned char* p = &last.pixels[(static_cast<size_t>(last.height / 2) * last.width + last.width / 2) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(), (std::vector<int>{0, 0, 255})) << "colour mode 0: the view's colour";
    forGL = 5;
    view->setColor();
    redraw();
    EXPECT_EQ(pixel(), (std::vector<int>{255, 0, 0})) << "colour mode 1: window 5's";
    for (int c = 0; c < 4; ++c) clear_rgbaASound[c][5] = clear_rgbaASound[c][2] = 0;
}

// The view itself, drawing through the sound model: its first frame sets up, and a frame
// of the L/R pair shows the landscape over the clear colour (saved for a look).
TEST_F(SoundWaterfallTest, TheViewDrawsThePairThroughTheSoundModel) {
    if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL here";
    AM2DSpectrumSound& shared = AM2DSpectrumSound::sharedAM2DSpectrumSound();
    input.mag = [](int, int bin) { return 4.0 + 3.0 * ((bin / 6) % 2); };
    shared.setInput(&input);
    shared.initPositionZ();
    fftp512BandSound = 0;
    {
        AM2DSpectrumSoundGLView view(platform::NSMakeRect(0, 0, 655, 480));
        view.setBackgroundColor(platform::Color{0.543744, 0.652981, 0.897959, 1}, 0);
        platform::ImageRGBA img;
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(view.renderContent(img));
        EXPECT_TRUE(view.initialised);
        EXPECT_EQ(view.oneBrainwave, 1);
        platform::writePNG(img, testOutputPath("sound-waterfall", "view_pair.png"));
        size_t landscape = 0;
        for (size_t p = 0; p + 3 < img.pixels.size(); p += 4)
            if (std::abs(img.pixels[p] - 139) > 8 || std::abs(img.pixels[p + 2] - 229) > 8) ++landscape;
        EXPECT_GT(landscape, img.pixels.size() / 4 / 10) << "a tenth of the view at least is drawn over";
    }
    shared.setInput(nullptr);
    platform::gl::OffscreenContext::clearCurrent();
}

// Reads what arrived at the master side of the pseudo-terminal within a second.
std::string drain(int fd, size_t want) {
    std::string got;
    char buf[64];
    while (got.size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) break;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

TEST_F(SoundViewTest, KeysStoreTheirMarkAndSendTheirCharacterToTheDevicePort) {
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(1000);
    port.recCleare();
    platform::serial::PtyPair pty;
    ASSERT_TRUE(pty.open());
    openPort = 1;
    fileDescriptorBAK = pty.master();
    ploop = 77;
    using platform::NSAlternateKeyMask;
    using platform::NSCommandKeyMask;
    using platform::NSShiftKeyMask;
    struct Case {
        int key;
        unsigned mask;
        int mark;
        char sent;
    };
    const Case cases[] = {
        {platform::kVK_ANSI_A, NSShiftKeyMask, 1000, 'A'},
        {platform::kVK_ANSI_A, NSCommandKeyMask, 2000, '0'},
        {platform::kVK_ANSI_A, NSShiftKeyMask | NSCommandKeyMask, 1000, 'A'},  // shift wins
        {platform::kVK_Return, 0, 36, '\n'},
        {platform::kVK_Return, NSShiftKeyMask, 1036, '0'},
        {platform::kVK_UpArrow, 0, 126, '0'},
        {platform::kVK_UpArrow, NSShiftKeyMask, 1126, '0'},
        {platform::kVK_UpArrow, NSAlternateKeyMask, 4126, '0'},
        {91, 0, 91, '8'},  // keypad 8
        {50, 0, 50, '0'},  // grave accent: no character
    };
    std::string expected;
    for (const Case& c : cases) {
        const float y = view->Yposition, depth = view->sdepth;
        view->keyDown(platform::Event::key(platform::EventType::KeyDown, c.key, c.mask));
        EXPECT_EQ(port.getIntFromBuffer(0, 77), c.mark) << c.key << " " << c.mask;
        EXPECT_EQ(cIntSound, c.key);
        if (c.key == platform::kVK_UpArrow) {
            const bool shift = (c.mask & NSShiftKeyMask) != 0;
            EXPECT_FLOAT_EQ(view->Yposition, shift ? y : y + 1) << c.mask;
            EXPECT_FLOAT_EQ(view->sdepth, shift ? depth - 1 : depth) << c.mask;
        }
        expected += c.sent;
    }
    EXPECT_EQ(drain(pty.slave(), expected.size()), expected);
    // A key released writes no mark.
    port.putIntToBuffer(0, 77, 5);
    view->keyUp(platform::Event::key(platform::EventType::KeyUp, platform::kVK_ANSI_A, NSShiftKeyMask));
    EXPECT_EQ(port.getIntFromBuffer(0, 77), 5);
    openPort = 0;
    fileDescriptorBAK = -1;
    ploop = 0;
}

}  // namespace
