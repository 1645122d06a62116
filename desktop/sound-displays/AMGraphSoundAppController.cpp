// The sound kind of the composition graph window: its profile row and its globals.
#include "desktop/sound-displays/AMGraphSoundAppController.h"

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/sound_states.h"
#include "desktop/document/window_state.h"
#include "desktop/sound-displays/BezierViewSound.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "platform/appkit/appkit.h"

int SoundWaterFallBSWindowNumberList[kNumberedPlaces + 1] = {};
platform::Rect boundsWaterFallBSSoundX{};
int setWframe3DWaterFallBSSound = 0;

namespace {

int* const kSlots[] = {setupLineModeX, setBrainChannelX,   setFontSizeX,
                       setColorImageX, SetTopSideImageONX, QCgraphNumberX};

float soundLevel(int source, int slot) {
    const auto& table = source == 4 ? peakSoundSWcoherenceCount : peakSoundSWfftCount;
    return table[source][slot][0].level.load();
}

void soundBrainStep(int source) {
    AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView().waven3DBSSoundQC(source);
}

void soundBinStep() {
    AMFFT& fft = AMFFT::sharedAMFFT();
    const int position = ploop.load();
    fft.getAndfftASound(position, 0, 0);
    fft.getAndfftBSound(position, 0, 0);
}

double soundBin(int source, int bin) {
    AMFFT& fft = AMFFT::sharedAMFFT();
    if (source == 12) return fft.CoherenceMSound(static_cast<double>(fftpSound.load()), bin);
    return fft.getcomplexDoubleFromBuffer(source == 10 ? kStoreASound : kStoreBSound, bin).x;
}

float soundPeak(int channel, bool hz) {
    const PeakSlot& strongest = channel == 0 ? peakFFTASound[0] : peakFFTBSound[0];
    return (hz ? strongest.hz : strongest.value).load(std::memory_order_relaxed);
}

void soundOpeningStep() {
    // The table defaults only while nothing loaded the table: a note or preference file
    // read before (or a reload) keeps its rows.
    if (didsetReloadSW == 0) BezierViewSound::sharedBezierViewSound().SetDefaultAllChannel(1);
}

platform::Rect soundOpeningFrame() {
    return platform::NSMakeRect(boundsSoundMonitorControlWindow.x, 0, 635, 428);
}

}  // namespace

const NumberedWindowKind kSoundCompositionGraphWindows{"Quartz Composer RerizEreri Graph Window",
                                                       &Open3DWaterFallBSSound,
                                                       SoundWaterFallBSWindowNumberList,
                                                       boundsWaterFallBSSound,
                                                       kSlots,
                                                       {},
                                                       nullptr,
                                                       0};

const CompositionGraphProfile kCompositionGraphSound{
    {"AMGraphSoundMainMenu", "AMGraphSoundBMainMenu", "AMGraphSoundBSMainMenu", "AMGraphSoundBSBMainMenu"},
    "Quartz Composer RerizEreri Graph Window",
    &kSoundCompositionGraphWindows,
    {nullptr, nullptr},
    nullptr,
    &ShowWindow3DWaterFallBSSound,
    &boundsWaterFallBSSoundX,
    &setWframe3DWaterFallBSSound,
    &QCSoundgraphWithText,
    QCgraphNumberX,
    setupLineModeX,
    setBrainChannelX,
    setFontSizeX,
    setColorImageX,
    SetTopSideImageONX,
    didchangeupdateDataStorageSoundHMNotification,
    soundBrainStep,
    soundLevel,
    soundBinStep,
    6,
    soundBin,
    [] { return fftpSound.load(); },
    [] { return mSampleRateSound.load(); },
    false,
    nullptr,
    soundPeak,
    [](const AMGraphAppController&) { return QCSoundgraphWithText != 0; },
    true,
    false,
    104,
    soundOpeningStep,
    soundOpeningFrame,
    "setLineMode = %d\n",
    "setBrainChannel Font Size= %d\n",
    "FontSize Color Circle First = %d\n",
};

AMGraphSoundAppController& AMGraphSoundAppController::sharedAMGraphSoundAppController() {
    static AMGraphSoundAppController shared;
    return shared;
}

void registerSoundCompositionGraphInterfaces() {
    registerCompositionGraphInterfaces(kCompositionGraphSound, []() -> std::unique_ptr<AMGraphAppController> {
        return std::make_unique<AMGraphSoundAppController>();
    });
}

std::vector<AMGraphAppController*> openSoundCompositionGraphs() {
    return openCompositionGraphs(kCompositionGraphSound);
}
