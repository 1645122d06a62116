#include "tests/preferences/fixture.h"

#include <algorithm>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/globals.h"
#include "desktop/shell/application.h"
#include "desktop/shell/globals.h"
#include "desktop/transport/SetPortView.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"
#include "platform/script/applescript.h"

void PreferencesTest::SetUpTestSuite() {
    installShell();  // the Preferences hooks and interfaces, the script runner's switch
    registerTransportInterfaces();
    firstTimeRun = 0;  // a device tab's port pane starts no input-stream workers here
}

void PreferencesTest::SetUp() {
    scriptScope = std::make_unique<platform::ScopedScriptRunner>(scripts);
    AppleScriptON = 1;
    platform::Alert::resetAnswerPolicy();
    platform::Alert::clearShown();
    platform::Application::shared().reset();
    platform::Application::shared().setScreenFrame(platform::NSMakeRect(0, 0, 1280, 800));
    resetPreferenceValues();
}

void PreferencesTest::TearDown() {
    closeAllWindows();
    platform::RunLoop::main().reset();
    platform::Alert::resetAnswerPolicy();
    scriptScope.reset();
    resetPreferenceValues();
}

void PreferencesTest::resetPreferenceValues() {
    TabNX = 0;
    AMpreferenceX = {};
    setWframeCotrolPreferenceX = 0;
    numberPreferences = numberPreferencesZZ = 0;
    std::fill(std::begin(numberPreferencesClose), std::end(numberPreferencesClose), 0);
    std::fill(std::begin(numberPreferencesX), std::end(numberPreferencesX), 0);
    ShowWindowPreference = 0;
    firstTimeOpenPreference = 1;
    smallWindowNeedClose = 0;
    closeAllWindowX = 0;
    OpenPreference = 0;
    boundsPreference = {};
    stopWindFunction = 0;
    // The analysis pane's values.
    FFTpointX = 1;
    fftp = 256;
    fftpX = 8;
    fftp512Band = 0;
    FFTpointXSound = 1;
    fftpSound = 512;
    fftpXSound = 9;
    fftp512BandSound = 1;
    windowSelectX = 3;
    windSape = 'n';
    FFTcalculationSelectX = 2;
    scalerX = 1.575;
    scalerY = 0.390625;
    calculationSelectX = 0;
    calculatePeakSelectX = 1;
    DCcutONed = 1;
    setDCNumber = 0;
    ACcutONed = 0;
    setACNumber = 1;
    LOGpowerONed = 0;
    setGain1Number = setGain2Number = setGain3Number = setGain4Number = 5;
    for (auto& g : displayGainX) g = 1.0f;
    setCoherenceLevel = 1;
    CoherenceLevel = 0.05;
    setAverageTime = 0;
    AverageTime = 1;
    setAutoGain = 0;
    AutoGain = 0;
    ReversPolarityX = 0;
    ShowReverseWaveX = 0;
    ReversPolaritySoundX = 0;
    FFTpointXZ = 1;
    windowSelectXZ = 3;
    FFTcalculationSelectXZ = 2;
    firstTimeSetWindowSetup = 1;
    SampleSpeed = 120;
    // The display pane's values.
    DrawBothside = Draw2DBothside = ShowText = ShowHorizontalLine = ShowTextBSMix = ShowGrid2DBarX = 1;
    rawwaveWindowing = autoGainRawData = ShowPeakLine = AlwaysUpdateBSX = showQTFront = 0;
    ShowPeakHoldX = PeakHoldSizeX = UsePeakHoldColorX = 0;
    setGridSize2DBarNumberX = setPeakHoldSize2DBarX = setAutoGainRawwaveX = setPeakHoldModeX = 0;
    GridSize2DBarX = 20;
    PeakHoldSize2DBarX = 10.0;
    AutoGainRawwaveX = 0;
    PeakHoldModeX = 1;
    setPeakSizeX = setBSPeakSizeX = 0;
    setPeakWFSizeX = 2;
    set2DMaterialX = setMaterialX = setBSMaterialX = 3;
    setTopMaterialX = setBSTopMaterialX = setPeakWFMaterialX = 2;
    setHorizontalLineModeX = setBSPeakModeX = 1;
    setPeakModeX = setPeakWFModeX = setFqTextModeX = setBSFqTextModeX = 0;
    ColorGainSliderX = ColorGainBSMixSliderX = kDefaultColorGain;
    ColorOffsetSliderX = ColorOffsetBSMixSliderX = kDefaultColorOffset;
    setColorGainAnimationX = setColorOffsetAnimationX = setColorGainBSMixAnimationX =
        setColorOffsetBSMixAnimationX = 0;
    for (float* c : {PeakHoldColorX, GridColorX, GridColorSoundX, GridColorY, GridColorYSound})
        std::fill(c, c + 4, 0.0f);
    WRawAlphaValue = WBarAlphaValue = WnewaveAlphaValue = W2DAlphaValue = W3DAlphaValue = WQTAlphaValue =
        1.0f;
    WindowModeX = 0;
}

void PreferencesTest::turnRunLoop() {
    for (int i = 0; i < 3; ++i) platform::RunLoop::main().runOnce();
}

void PreferencesTest::closeAllWindows() {
    for (platform::Window* w : platform::Application::shared().windows()) w->close();
    turnRunLoop();
}

platform::Window* PreferencesTest::lastWindow() {
    auto windows = platform::Application::shared().windows();
    // The newest window is the key one unless a floating window sits above it.
    platform::Window* key = platform::Application::shared().keyWindow();
    return key ? key : (windows.empty() ? nullptr : windows.front());
}

WindowController* PreferencesTest::controllerOf(const platform::Window* window) {
    return WindowController::ofWindow(window);
}

void platform::PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
