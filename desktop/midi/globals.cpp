#include "desktop/midi/globals.h"

#define XELO_DEFINE_FLOAT(name) std::atomic<float> name[kMIDISetups], name##Z[kMIDISetups];
#define XELO_DEFINE_INT(name) std::atomic<int> name[kMIDISetups], name##Z[kMIDISetups];
#define XELO_DEFINE_DOUBLE(name) std::atomic<double> name[kMIDISetups], name##Z[kMIDISetups];
XELO_PEAK_FLOAT_ARRAYS(XELO_DEFINE_FLOAT)
XELO_PEAK_INT_ARRAYS(XELO_DEFINE_INT)
XELO_PEAK_DOUBLE_ARRAYS(XELO_DEFINE_DOUBLE)
std::atomic<int> ProgramChangeXXX[kMIDISetups], ProgramChangeXZ[kMIDISetups];
std::atomic<int> MIDIoutONXTemp[kMIDISetups], InstrumentNumber[kMIDISetups], PlayNote[kMIDISetups];
std::string MIDIportXstr[kMIDISetups], MIDIportXstrZ[kMIDISetups], strX[kMIDISetups];

std::atomic<int> SetupNX{0}, SetupNumberX{0}, SetupPopupX{0}, setSoloX{0}, MIDIAll{0};
std::atomic<int> setBrainpeakMIDIOpend{0}, setBrainpeakMIDISetName{0}, itsOpend{0};
std::atomic<int> firstTimeeasyplaySetup{1}, firstTimeRunMIDIpeak{1}, needOffNote{0}, setToOff{0};
std::atomic<int> MIDIoutTempOX{0};

XELO_BAND_INT_ARRAYS_WITH_TWIN(XELO_DEFINE_INT)
std::atomic<int> XelochannelEX[kMIDISetups], SendMIDItimingEX[kMIDISetups], PeakPowerEX[kMIDISetups],
    AveragePowerEX[kMIDISetups];
std::atomic<float> gainNoteX[kMIDISetups];
std::atomic<double> tlongEX[kMIDISetups], tsaveEX[kMIDISetups];
std::string MIDIportEXstr[kMIDISetups], MIDIportEXstrZ[kMIDISetups], strEX[kMIDISetups];

std::atomic<float> bandLowF[kMIDIBands][kMIDISetups], bandLowFZ[kMIDIBands][kMIDISetups];
std::atomic<float> bandHighF[kMIDIBands][kMIDISetups], bandHighFZ[kMIDIBands][kMIDISetups];
std::atomic<float> bandOut[kMIDIBands][kMIDISetups], bandOutZ[kMIDIBands][kMIDISetups];
std::atomic<int> bandNote[kMIDIBands][kMIDISetups], bandNoteZ[kMIDIBands][kMIDISetups];
std::atomic<int> bandChannel[kMIDIBands][kMIDISetups], bandChannelZ[kMIDIBands][kMIDISetups];
#define XELO_DEFINE_BAND_ROW(name, table, k, kind) MIDI##kind##Row& name = table[k - 1];
XELO_BAND_ALL_ROW_NAMES(XELO_DEFINE_BAND_ROW)

std::atomic<int> SetupBandNX{0}, SetupPopupEX{0}, setSoloBandX{0}, MIDIbandAll{0};
std::atomic<int> setBrainrhythmMIDIOpend{0}, setBrainrhythmMIDISetName{0}, itsOpendE{0};
std::atomic<int> firstTimeeasyplaySetupMIDIband{1}, setMIDIbandBSMaxFsliderSaveX{3};
std::atomic<float> MIDIbandFSlider_Max_value{50.0f};
std::atomic<int> firstTimeRunMIDIband{1}, needOffNoteB{0};

std::string strMIDIport[kMIDIPortSlots];
std::atomic<int> findPortCountE{0};
std::atomic<int> TimeStampON{0};
std::atomic<int> MIDIuseX{1};

namespace {
template <typename T, size_t N>
void zero(std::atomic<T> (&a)[N]) {
    for (auto& v : a) v.store(T{}, std::memory_order_relaxed);
}
template <size_t N>
void zero(std::string (&a)[N]) {
    for (auto& v : a) v.clear();
}
}  // namespace

void resetMIDIGlobals() {
    MIDIuseX.store(1);
#define XELO_ZERO_PAIR(name) \
    zero(name);              \
    zero(name##Z);
    XELO_PEAK_FLOAT_ARRAYS(XELO_ZERO_PAIR)
    XELO_PEAK_INT_ARRAYS(XELO_ZERO_PAIR)
    XELO_PEAK_RANGE_FLOAT_ARRAYS(XELO_ZERO_PAIR)
    XELO_PEAK_RANGE_INT_ARRAYS(XELO_ZERO_PAIR)
    XELO_PEAK_DOUBLE_ARRAYS(XELO_ZERO_PAIR)
    XELO_BAND_INT_ARRAYS_WITH_TWIN(XELO_ZERO_PAIR)
#undef XELO_ZERO_PAIR
    zero(ProgramChangeXXX);
    zero(ProgramChangeXZ);
    zero(MIDIoutONXTemp);
    zero(InstrumentNumber);
    zero(PlayNote);
    zero(MIDIportXstr);
    zero(MIDIportXstrZ);
    zero(strX);
    zero(XelochannelEX);
    zero(SendMIDItimingEX);
    zero(PeakPowerEX);
    zero(AveragePowerEX);
    zero(gainNoteX);
    zero(tlongEX);
    zero(tsaveEX);
    zero(MIDIportEXstr);
    zero(MIDIportEXstrZ);
    zero(strEX);
    for (int k = 0; k < kMIDIBands; ++k) {
        zero(bandLowF[k]);
        zero(bandLowFZ[k]);
        zero(bandHighF[k]);
        zero(bandHighFZ[k]);
        zero(bandOut[k]);
        zero(bandOutZ[k]);
        zero(bandNote[k]);
        zero(bandNoteZ[k]);
        zero(bandChannel[k]);
        zero(bandChannelZ[k]);
    }
    zero(strMIDIport);
    for (auto* v : {&SetupNX,
                    &SetupNumberX,
                    &SetupPopupX,
                    &setSoloX,
                    &MIDIAll,
                    &setBrainpeakMIDIOpend,
                    &setBrainpeakMIDISetName,
                    &itsOpend,
                    &needOffNote,
                    &setToOff,
                    &MIDIoutTempOX,
                    &SetupBandNX,
                    &SetupPopupEX,
                    &setSoloBandX,
                    &MIDIbandAll,
                    &setBrainrhythmMIDIOpend,
                    &setBrainrhythmMIDISetName,
                    &itsOpendE,
                    &needOffNoteB,
                    &findPortCountE})
        v->store(0);
    firstTimeeasyplaySetup = 1;
    firstTimeeasyplaySetupMIDIband = 1;
    setMIDIbandBSMaxFsliderSaveX = 3;
    MIDIbandFSlider_Max_value = 50.0f;
}
