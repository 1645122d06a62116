#include "tests/sound-displays/fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/globals.h"
#include "desktop/graphs/globals.h"
#include "desktop/graphs/hooks.h"
#include "desktop/sound-displays/globals.h"
#include "desktop/sound-displays/install.h"
#include "desktop/sound-waterfall/globals.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/notification.h"

void resetSoundDisplayState() {
    AM2DBarGraphSoundX = AMRawwaveGraphXSound = {};
    setWframeCotrol2DBarSound = setWframeCotrolSound = 0;
    firstTimw2DBarGraphSound = firstTimwRawwaveSound = 0;
    setDemoNumberBarSoundCA = setDemoNumberBarSoundCADidChanged = 0;
    setDemoNumberBarSoundCB = setDemoNumberBarSoundCBDidChanged = 0;
    setDemoNumberRawSoundCA = setDemoNumberRawSoundADidChanged = 0;
    setDemoNumberRawSoundCB = setDemoNumberRawSoundCBDidChanged = 0;
    windowColorBraSoundChangedX = windowColorRawSoundChangedX = 0;
    // No hand-overs pending: tests raise the ones they look at.
    setDemoNumberBarSoundACount = setDemoNumberBarSoundBCount = setDemoNumberBraSoundCCount = 0;
    setDemoNumberRawSoundACount = setDemoNumberRawSoundBCount = setDemoNumberRawSoundCCount = 0;
    WBarSoundAlphaValue = WRawSoundAlphaValue = 1.0f;
    deltaBarSound = deltaSound = 0.01f;
    setDemoNumberBarSoundA = setDemoNumberBarSoundDidChanged = 0;
    setDemoNumberBarSoundB = setDemoNumberBarSoundBDidChanged = 0;
    setDemoNumberRawSoundA = setDemoNumberRawSoundDidChanged = 0;
    setDemoNumberRawSoundB = setDemoNumberRawSoundBDidChanged = 0;
    Win2DColorSound = WinRawColorSound = 0;
    for (auto* t : {&clear_rgba2DSound, &clear_rgbaRawSound})
        for (auto& row : *t) std::fill(std::begin(row), std::end(row), 0.0f);
    std::fill(std::begin(SoundBarGraphWindowNumberList), std::end(SoundBarGraphWindowNumberList), 0);
    std::fill(std::begin(SoundRawwaveWindowNumberList), std::end(SoundRawwaveWindowNumberList), 0);
    Open2DBarGraphSound = OpenRawwaveSound = 0;
    for (int* a : {selectCHSoundX, selectBCHSoundX, viewABarSoundX, selectCHXXSound, selectBCHXXSound, viewAXSound})
        std::fill(a, a + kSoundWindowSlots, 0);
    std::fill(RawwaveH, RawwaveH + kSoundWindowSlots, 0.7f);
    std::fill(RawwaveW, RawwaveW + kSoundWindowSlots, 1.0f);
    std::fill(RawwaveV, RawwaveV + kSoundWindowSlots, 0.0f);
    std::fill(RawwaveF, RawwaveF + kSoundWindowSlots, 0.0f);
    for (auto* f : {boundsBargraphSound, boundsRawwaveSound}) std::fill(f, f + kMaxNumberedWindows + 1, WindowFrame{});
    RawwaveHXX = RawwaveWXX = 0;
    ARawwaveSoundPP = BRawwaveSoundPP = DRawwaveSoundPP = ERawwaveSoundPP = 0;
    std::fill(std::begin(datarawASound), std::end(datarawASound), 0.0f);
    std::fill(std::begin(datarawBSound), std::end(datarawBSound), 0.0f);
    setWRawSoundGain = setWBarSoundGain = 10.0f;
    setWRawSoundTime = setWBarSoundFrequency = 0.0f;
    windowColorRawNOX = windowColorBarOX = 0;
    windowColorRawDidChanged = windowColorBarDidChanged = 0;
    windowColor = std::nullopt;
    for (auto& row : peakHold) std::fill(std::begin(row), std::end(row), 0.0);
    for (auto& row : peakHoldZ) std::fill(std::begin(row), std::end(row), 0.0);
    std::fill(std::begin(PeakHoldModeZ), std::end(PeakHoldModeZ), 0);
    for (auto& g : displayGainXSound) g = 1.0f;
    for (auto& p : peakFFTSoundX) p = 0.0f;
    for (auto& p : peakFFTSoundY) p = 0.0f;
    boundsSoundMonitorControlWindow = {400, 700, 636, 90};
    UseDidMove = 1;

    ShowGrid2DBarX = 1;
    GridSize2DBarX = 20;
    ShowPeakHoldX = 0;
    PeakHoldSizeX = 0;
    PeakHoldSize2DBarX = 10.0;
    UsePeakHoldColorX = 0;
    PeakHoldModeX = 1;
    for (float* c : {PeakHoldColorX, GridColorSoundX, GridColorYSound}) std::fill(c, c + 4, 0.0f);

    fftpSound = 512;
    mSampleRateSound = 44100;
    SampleSpeed = 256;
    DeviceConfig = 1;
    ploop = 0;
    setGain1NumberSound = 8;
    setGain2Number = setGain3Number = setGain4Number = 5;
    RawGainAJ = 4.28f;
    startGetFromBufferRaw = 0;
    startSound = 0;
    LOGpowerONed = 0;
    openFromBrainNote = 0;
    stopWindFunction = 0;
    resetColorSound(1);
    resetColor2DBarSound(1);
}

void SoundDisplaysTest::SetUp() {
    AMFFT::sharedAMFFT();
    platform::Application::shared().reset();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().useVirtualClock(1000.0);
    platform::NotificationCenter::defaultCenter().reset();
    AMFFT::sharedAMFFT().resetForTesting();
    static const bool installed = [] {
        installSoundDisplays();
        return true;
    }();
    (void)installed;
    registerSoundGraphInterfaces();
    resetSoundDisplayState();
}

void SoundDisplaysTest::TearDown() {
    closeAllWindows();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().setClock(platform::steadyClock());
    platform::Application::shared().reset();
}

void SoundDisplaysTest::closeAllWindows() {
    for (platform::Window* w : platform::Application::shared().windows()) w->close();
    platform::RunLoop::main().runOnce();
}

GraphWindowController& SoundDisplaysTest::open(const char* interface) {
    EXPECT_TRUE(platform::InterfaceRegistry::shared().load(interface));
    const auto kind =
        std::string_view(interface) == "AMRawwaveSoundGraph" ? GraphKind::SoundRawwave : GraphKind::SoundBargraph;
    return *openGraphControllers(kind).back();
}

bool SoundDisplaysTest::shown(const std::vector<platform::View*>& group) {
    for (auto* v : group)
        if (v->isHidden()) return false;
    return !group.empty();
}

bool SoundDisplaysTest::hidden(const std::vector<platform::View*>& group) {
    for (auto* v : group)
        if (!v->isHidden()) return false;
    return true;
}

Rgba rgba(const platform::Color& c) {
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha)};
}

Rgba rampEntry(displaykit::RampKit kit, int index) {
    const float* e = displaykit::colorRampKit(kit).diffuse(0)[index].data();
    return rgba({e[0], e[1], e[2], e[3]});
}

bool colourNear(const platform::ImageRGBA& image, double x, double y, const Rgba& colour, int reach, int tolerance) {
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            auto p = image.atBottomLeft(cx + dx, cy + dy);
            bool same = true;
            for (int k = 0; k < 4; ++k) same = same && std::abs(p[k] - colour[k]) <= tolerance;
            if (same) return true;
        }
    return false;
}

std::string describe(const platform::ImageRGBA& image, double x, double y) {
    std::string out;
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    for (int dy = 1; dy >= -1; --dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            auto p = image.atBottomLeft(cx + dx, cy + dy);
            char cell[32];
            std::snprintf(cell, sizeof cell, "(%d,%d,%d,%d) ", p[0], p[1], p[2], p[3]);
            out += cell;
        }
        out += "\n";
    }
    return out;
}
