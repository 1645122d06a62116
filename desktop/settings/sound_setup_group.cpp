// "Xelo4SoundSetup": 28 rows of one element, no row traces.
#include "desktop/settings/sound_setup_group.h"

#include <iterator>

#include "desktop/analysis/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/settings/accessors.h"
#include "desktop/sound-input/globals.h"
#include "desktop/sound-input/sound_lists.h"
#include "platform/foundation/log.h"

namespace settings {

namespace {

using namespace access;

namespace gate {
constexpr int kSoundMonitorState = 40968;  // rows 23..26: devices, play state, set-up flag
constexpr int kOutputSwitch = 50025;       // row 27
}  // namespace gate

// The sound analysis reads the bin count, the FFT size and the gain step on its next
// block and sizes or indexes with them, so a value its lists do not offer stays out.
struct Allowed {
    const char* name;
    bool (*valid)(int);
};
constexpr Allowed kGrid{"gridZSound", soundlists::validGrid};
constexpr Allowed kPoints{"fftpSound", soundlists::validFFTPoints};
constexpr Allowed kListIndex{"tlongESound", soundlists::validFFTListIndex};
constexpr Allowed kGainStep{"setGain1NumberSound", soundlists::validGainStep};

template <auto& G, const Allowed& A>
void setAllowed(int, int, int v) {
    if (!A.valid(v)) {
        platform::NSLog("Xelo4SoundSetup: %s %d is not in its list; it stays %d", A.name, v,
                        static_cast<int>(G));
        return;
    }
    G = v;
}

template <auto& G>
constexpr Row intRow(int gate = 0) {
    Row r = intCell(scalarI<G>, setScalarI<G>);
    r.gate = gate;
    return r;
}
template <auto& G, const Allowed& A>
constexpr Row allowedRow() {
    return intCell(scalarI<G>, setAllowed<G, A>);
}
template <auto& G>
constexpr Row realRow() {
    return realCell(scalarF<G>, setScalarF<G>);
}

const Row kRows[] = {
    Row{},
    allowedRow<gridZSound, kGrid>(),
    allowedRow<fftpSound, kPoints>(),
    intRow<fftp512BandSound>(),
    allowedRow<tlongESound, kListIndex>(),
    allowedRow<setGain1NumberSound, kGainStep>(),
    intRow<ReversPolaritySoundX>(),
    intRow<ReversChannelSoundX>(),
    intRow<ACcutAJX>(),
    intRow<LowFrequencyAJX>(),
    realRow<RawGainAJ>(),
    realRow<FFTGainAJ>(),
    realRow<setAllGainSliderX>(),
    realRow<setRecordingC1SliderX>(),
    realRow<setRecordingC2SliderX>(),
    realRow<setRecordingC3SliderX>(),
    realRow<setRecordingC4SliderX>(),
    realRow<setRecordingC5SliderX>(),
    realRow<setRecordingC8SliderX>(),
    realRow<setRecordingC10SliderX>(),
    realRow<setRecordingC20SliderX>(),
    realRow<setRecordingC30SliderX>(),
    intRow<SoundLOGX>(),
    intRow<InputDeviceIDX>(gate::kSoundMonitorState),
    intRow<OutputDeviceIDX>(gate::kSoundMonitorState),
    intRow<PlayOrStopX>(gate::kSoundMonitorState),
    intRow<SoundMonitorControllerX>(gate::kSoundMonitorState),
    intRow<NoSoundOptput>(gate::kOutputSwitch),
};
static_assert(std::size(kRows) == kSoundSetupRows);

constexpr Group kGroup{"Xelo4SoundSetup", "putXelo4SoundSetup", Shape::Single, 1, false, kRows,
                       "totalNumberOfInfoX putXelo4SoundSetup=%d", nullptr};

}  // namespace

const Group& soundSetupGroup() { return kGroup; }

}  // namespace settings

std::optional<std::string> getXelo4SoundSetup(int row) {
    return settings::encodeElement(settings::soundSetupGroup(), row, 0);
}

void putXelo4SoundSetup(const platform::PlistValue& document, int version) {
    settings::decodeGroup(settings::soundSetupGroup(), document, version);
}
