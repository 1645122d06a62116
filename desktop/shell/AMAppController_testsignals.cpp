// The application controller's test signals: a sine of a chosen rhythm, amplitude and
// phase in the record buffers, and a tone in the sound analysis buffers. Every command is
// one row of the table; its radio group says what the value means.
#include <iterator>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/shell/AMAppController.h"

namespace {

struct TestSignal {
    MenuOutlet item;
    double value;  // rhythm constant C, microvolts, tone x, sound level or degrees
};

using O = MenuOutlet;
constexpr TestSignal kTestSignals[] = {
    // EEG rhythms: C samples per radian at 120 samples per second.
    {O::setEyeSinWaveMenuItem, 38},
    {O::setDeltaSinWaveMenuItem, 7.65},
    {O::setThetaSinWaveMenuItem, 3.47},
    {O::setAlphaSinWaveMenuItem, 1.91},
    {O::setBetaLSinWaveMenuItem, 1.365},
    {O::setBetaMSinWaveMenuItem, 1.061},
    {O::setBetaHSinWaveMenuItem, 0.764},
    {O::setGammaSinWaveMenuItem, 0.5455},
    {O::setAC50HzSinWaveMenuItem, 0.382},
    {O::setAC60HzSinWaveMenuItem, 0.3184},
    // EEG amplitudes in microvolts.
    {O::set5microVMenuItem, 5},
    {O::set10microVMenuItem, 10},
    {O::set20microVMenuItem, 20},
    {O::set30microVMenuItem, 30},
    // Sound tones: radians per 7000 samples.
    {O::set8_18HzSinWaveMenuItem, 8.18},
    {O::set13_75HzSinWaveMenuItem, 14.05},
    {O::set27HzSinWaveMenuItem, 27},
    {O::set55HzSinWaveMenuItem, 54},
    {O::set110HzSinWaveMenuItem, 109},
    {O::set220HzSinWaveMenuItem, 219},
    {O::set440HzSinWaveMenuItem, 439},
    {O::set880HzSinWaveMenuItem, 878},
    {O::set1760HzSinWaveMenuItem, 1756},
    {O::set3520HzSinWaveMenuItem, 3511.5},
    {O::set7040HzSinWaveMenuItem, 7021},
    {O::set12544HzSinWaveMenuItem, 12511},
    {O::set14080HzSinWaveMenuItem, 14042},
    {O::set21120HzSinWaveMenuItem, 21063},
    // Sound levels.
    {O::set3mVMenuItem, 0.05},
    {O::set10mVMenuItem, 0.5},
    {O::set30mVMenuItem, 5},
    {O::set100mVMenuItem, 50},
    {O::set300mVMenuItem, 500},
    {O::set1VMenuItem, 1000},
    // Phases in degrees, EEG then sound, in the items' order.
    {O::setPhase0MenuItem, 0},
    {O::setPhase50MenuItem, 50},
    {O::setPhase60MenuItem, 60},
    {O::setPhase80MenuItem, 80},
    {O::setPhase30MenuItem, 30},
    {O::setPhase45MenuItem, 45},
    {O::setPhase70MenuItem, 70},
    {O::setPhase90MenuItem, 90},
    {O::setPhase135MenuItem, 135},
    {O::setPhase180MenuItem, 180},
    {O::setPhase225MenuItem, 225},
    {O::setPhase270MenuItem, 270},
    {O::setPhase315MenuItem, 315},
    {O::setPhase360MenuItem, 360},
    {O::setSoundPhase0MenuItem, 0},
    {O::setSoundPhase50MenuItem, 50},
    {O::setSoundPhase60MenuItem, 60},
    {O::setSoundPhase80MenuItem, 80},
    {O::setSoundPhase30MenuItem, 30},
    {O::setSoundPhase45MenuItem, 45},
    {O::setSoundPhase70MenuItem, 70},
    {O::setSoundPhase90MenuItem, 90},
    {O::setSoundPhase135MenuItem, 135},
    {O::setSoundPhase180MenuItem, 180},
    {O::setSoundPhase225MenuItem, 225},
    {O::setSoundPhase270MenuItem, 270},
    {O::setSoundPhase315MenuItem, 315},
    {O::setSoundPhase360MenuItem, 360},
};
static_assert(std::size(kTestSignals) == 62);

const TestSignal* rowOf(MenuOutlet item) {
    for (const TestSignal& s : kTestSignals)
        if (s.item == item) return &s;
    return nullptr;
}

}  // namespace

void AMAppController::testSignal(MenuOutlet item) {
    const TestSignal* row = rowOf(item);
    if (!row) return;
    tickRadio(item);
    namespace g = menu_groups;
    if (g::kSinWave.contains(item)) {
        // The same rhythm at every rate: the period grows with the rate.
        const double x = row->value / (120.0 / SampleSpeed.load());
        AMSerialPort::sharedAMSerialPort().sinwaveTest(static_cast<float>(x), PhaseN.load());
    } else if (g::kTestPower.contains(item)) {
        AMSerialPort::sharedAMSerialPort().sinwaveTestPower(static_cast<float>(row->value));
    } else if (g::kSoundSinWave.contains(item)) {
        AMFFT::sharedAMFFT().sinwaveSoundTest(static_cast<float>(row->value), SoundPhaseN.load());
    } else if (g::kSoundTestPower.contains(item)) {
        AMFFT::sharedAMFFT().sinwaveSoundTestPower(static_cast<float>(row->value));
    } else if (g::kPhase.contains(item)) {
        PhaseN = static_cast<int>(row->value);
    } else if (g::kSoundPhase.contains(item)) {
        SoundPhaseN = static_cast<int>(row->value);
    }
}
