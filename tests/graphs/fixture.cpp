#include "tests/graphs/fixture.h"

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
#include "desktop/graphs/AM2DBarGraphController.h"
#include "desktop/graphs/AM2DBarGraphView.h"
#include "desktop/graphs/AMRawwaveGraphController.h"
#include "desktop/graphs/globals.h"
#include "desktop/graphs/hooks.h"
#include "desktop/graphs/install.h"
#include "desktop/preferences/hooks.h"
#include "platform/appkit/window.h"
#include "platform/foundation/notification.h"

void resetGraphState() {
    clearBackdropHistories();
    AMRawwaveGraphX = AM2DBarGraphX = {};
    setWframeCotrol = setWframeCotrol2DBar = 0;
    ShowWindowRawwave = ShowWindowBargraph = 0;
    firstTimwRawwave = firstTimw2DBarGraph = 0;
    needUpdateColorA = needUpdateColorB = 0;
    bkColorA = bkColorB = std::nullopt;
    setDemoNumberRawCA = setDemoNumberRawADidChanged = setDemoNumberRawCB = setDemoNumberRawCBDidChanged = 0;
    setDemoNumberBarCA = setDemoNumberBarCADidChanged = setDemoNumberBarCB = setDemoNumberBarCBDidChanged = 0;
    windowColorRawChangedX = windowColorBraChangedX = 0;
    // No hand-overs pending: tests raise the ones they look at.
    setDemoNumberRawACount = setDemoNumberRawBCount = setDemoNumberRawCCount = 0;
    setDemoNumberBarACount = setDemoNumberBarBCount = setDemoNumberBraCCount = 0;
    viewAX = viewABarX = 0;
    delta = deltaBar = 0.01f;
    WRawAlphaValue = WBarAlphaValue = 1.0f;
    setDemoNumberRawA = setDemoNumberRawDidChanged = setDemoNumberRawB = setDemoNumberRawBDidChanged = 0;
    setDemoNumberBarA = setDemoNumberBarDidChanged = setDemoNumberBarB = setDemoNumberBarBDidChanged = 0;
    WinRawColor = Win2DColor = 0;
    std::fill(std::begin(peakFFTX), std::end(peakFFTX), 0.0f);
    std::fill(std::begin(peakFFTY), std::end(peakFFTY), 0.0f);
    for (auto& row : peakHold) std::fill(std::begin(row), std::end(row), 0.0);
    for (auto& row : peakHoldZ) std::fill(std::begin(row), std::end(row), 0.0);
    std::fill(std::begin(PeakHoldModeZ), std::end(PeakHoldModeZ), 0);
    windowColorRawDidChanged = windowColorBarDidChanged = 0;
    windowColor = std::nullopt;
    std::fill(std::begin(datarawA), std::end(datarawA), 0);
    std::fill(std::begin(datarawB), std::end(datarawB), 0);
    std::fill(std::begin(datarawD), std::end(datarawD), 0);
    std::fill(std::begin(datarawE), std::end(datarawE), 0);

    OpenRawwave = Open2DBarGraph = 0;
    selectCHXX = selectBCHXX = selectCHX = selectBCHX = 0;
    showAMRawwaveGraphFront = showAM2DBarGarphFront = 0;
    setWRawGain = setWBarGain = 10.0f;
    setWRawTime = setWBarFrequency = 0.0f;
    windowColorRawNOX = windowColorBarOX = 0;

    ShowGrid2DBarX = 1;
    GridSize2DBarX = 20;
    ShowPeakHoldX = 0;
    PeakHoldSizeX = 0;
    PeakHoldSize2DBarX = 10.0;
    UsePeakHoldColorX = 0;
    PeakHoldModeX = 1;
    for (float* c : {PeakHoldColorX, GridColorX, GridColorY}) std::fill(c, c + 4, 0.0f);

    fftp = 256;
    SampleSpeed = 120;
    DeviceConfig = 1;
    ploop = 0;
    setGain1Number = setGain2Number = setGain3Number = setGain4Number = 5;
    for (auto& g : displayGainX) g = 1.0f;
    LOGpowerONed = 0;
    openFromBrainNote = 0;
    resetColor(1);
    resetColor2DBar(1);
}

void GraphsTest::SetUp() {
    // Made before the run loop is emptied, so the engine's own tick never runs here.
    AMFFT::sharedAMFFT();
    installPaneHooks();  // the display pane's peak-hold colour and grid switch the views take
    platform::Application::shared().reset();
    platform::RunLoop::main().reset();
    clock = &platform::RunLoop::main().useVirtualClock(1000.0);
    platform::NotificationCenter::defaultCenter().reset();
    AMFFT::sharedAMFFT().resetForTesting();
    resetGraphsHooks();
    registerGraphInterfaces();
    installGraphViewColors();
    resetGraphState();
}

void GraphsTest::TearDown() {
    closeAllWindows();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().setClock(platform::steadyClock());
    platform::Application::shared().reset();
}

void GraphsTest::closeAllWindows() {
    for (platform::Window* w : platform::Application::shared().windows()) w->close();
    platform::RunLoop::main().runOnce();
}

Rgba rgba(const platform::Color& c) {
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha)};
}

Rgba rampEntry(displaykit::RampKit kit, int index) {
    const float* e = displaykit::colorRampKit(kit).diffuse(0)[index].data();
    return rgba({e[0], e[1], e[2], e[3]});
}

bool colourNear(const platform::ImageRGBA& image, double x, double y, const Rgba& colour, int reach,
                int tolerance) {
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
