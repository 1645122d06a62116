// "Xelo4brainPeakMIDI" (49 rows) and "Xelo4brainRhythmeMIDI" (58 rows): the 128 set-ups of
// the two MIDI generators, 129 elements a row (setup 0 the row label, setups 1..128 the
// array entries 0..127).
#include <iterator>

#include "desktop/analysis/globals.h"
#include "desktop/document/globals.h"
#include "desktop/midi/globals.h"
#include "desktop/settings/accessors.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/hooks.h"

namespace settings {

namespace {

using namespace access;

constexpr int kMIDISetupColumns = kMIDISetups + 1;

constexpr Row intRow(const char* label, IntGetter get, IntSetter set, int gate = 0) {
    Row r = intCell(get, set);
    r.label = label;
    r.gate = gate;
    return r;
}
constexpr Row realRow(const char* label, RealGetter get, RealSetter set) {
    Row r = realCell(get, set);
    r.label = label;
    return r;
}
constexpr Row textRow(const char* label, TextGetter get, TextSetter set) {
    Row r = textCell(get, set);
    r.label = label;
    return r;
}
constexpr Row withTrace(Row r, const char* trace) {
    r.trace = trace;
    return r;
}
constexpr Row soloRow(const char* label, IntGetter get, IntSetter set, int gate) {
    Row r = intRow(label, get, set, gate);
    r.kind = Kind::IntAsReal;
    return r;
}
constexpr Row portRow(const char* label, TextGetter get, TextSetter set, Condition load, Condition save,
                      ElementStep step) {
    Row r = textRow(label, get, set);
    r.readIf = load;
    r.saveIf = save;
    r.unsaved = "Xelo";
    r.afterElement = step;
    return r;
}
constexpr Row stepRow(Row r, ElementStep step) {
    r.afterElement = step;
    return r;
}

#define XELO_INT(name) intRow(#name ":", arrayI<name>, setArrayI<name>)
#define XELO_REAL(name) realRow(#name ":", arrayF<name>, setArrayF<name>)

// [peak] -------------------------------------------------------------------------------
namespace peakGate {
constexpr int kSolo = 40708;  // row 48
}

bool peakPortsLoaded() { return setpeakMIDIportsetupX == 1; }
bool peakPortsSaved() { return setpeakMIDIportsetupSaveX == 1; }
void peakPortRead(int a, int) { MIDIportX[a] = 0; }
void peakTimingRead(int a, int) { settingsHooks().settlongX(a, SendMIDItimingX[a]); }
void peakOnRead(int a, int) {
    if (a + 1 <= 19) trace("MIDIoutONX %d SetupNumber = %d\n", MIDIoutONX[a].load(), a + 1);
}

const Row kPeakRows[] = {
    Row{},
    withTrace(intRow("SetupPopupX:", scalarI<SetupPopupX>, setScalarI<SetupPopupX>), "SetupPopupX=%d"),
    XELO_INT(XelochannelX),
    portRow("MIDIportX:", arrayS<MIDIportXstr>, setArrayS<MIDIportXstr>, peakPortsLoaded, peakPortsSaved,
            peakPortRead),
    stepRow(XELO_INT(SendMIDItimingX), peakTimingRead),
    stepRow(XELO_INT(MIDIoutONX), peakOnRead),
    XELO_INT(UseQTMIDIX),
    XELO_INT(Play3PeaksX),
    XELO_INT(NoteOnOffX),
    XELO_INT(NoteOffOnX),
    XELO_INT(BSchannelX),
    XELO_INT(UsePeakModeX),
    XELO_INT(PeakPowerX),
    XELO_INT(AveragePowerX),
    XELO_INT(PlayOnlyNoteChangedX),
    XELO_INT(MIDIchannelX),
    XELO_INT(ProgramChangeXXX),
    XELO_INT(InstrumentNumber),
    XELO_INT(ONInputX),
    XELO_INT(InputFrequencyRangeX),
    XELO_INT(MIDInoteFX),
    XELO_INT(MIDIvelocityFX),
    XELO_INT(MIDIchannelFX),
    XELO_INT(MIDIprogramchangeFX),
    XELO_INT(MIDIpitchbendFX),
    XELO_INT(MIDIcontrolchangeVFX),
    XELO_INT(MIDIcontrolchangeNFX),
    XELO_INT(MIDInoteVX),
    XELO_INT(MIDIvelocityVX),
    XELO_INT(MIDIchannelVX),
    XELO_INT(MIDIprogramchangeVX),
    XELO_INT(MIDIpitchbendVX),
    XELO_INT(MIDIcontrolchangeVVX),
    XELO_INT(MIDIcontrolchangeNVX),
    XELO_REAL(LowFX),
    XELO_REAL(HighFX),
    XELO_REAL(LowFNX),
    XELO_REAL(HighFNX),
    XELO_REAL(LowVX),
    XELO_REAL(HighVX),
    XELO_REAL(LowVNX),
    XELO_REAL(HighVNX),
    XELO_REAL(InputFX),
    XELO_REAL(InputVX),
    XELO_REAL(OutputFX),
    XELO_REAL(OutputVX),
    textRow("strX:", arrayS<strX>, setArrayS<strX>),
    XELO_REAL(TempoX),
    soloRow("setSoloX:", scalarI<setSoloX>, setScalarI<setSoloX>, peakGate::kSolo),
};
static_assert(std::size(kPeakRows) == 49);

const Group kPeak{"Xelo4brainPeakMIDI",
                  "putXelo4brainPeakMIDI",
                  Shape::Setups,
                  kMIDISetupColumns,
                  true,
                  kPeakRows,
                  "totalNumberOfInfoX putXelo4brainPeakMIDI=%d",
                  "totalNumberOfInfoX=%d"};
static_assert(49 * kMIDISetupColumns == 6321);

// [band] -------------------------------------------------------------------------------
namespace bandGate {
constexpr int kSolo = 40708;           // row 47
constexpr int kSliderMaximum = 40903;  // row 48
constexpr int kBandNotes = 40984;      // rows 49..56
constexpr int kControllers = 50080;    // row 57
}  // namespace bandGate

bool bandPortsLoaded() { return setrhythmMIDIportsetupX == 1; }
bool bandPortsSaved() { return setrhythmMIDIportsetupSaveX == 1; }
void bandPortRead(int a, int) { MIDIportEX[a] = 0; }

// gainNoteX is a factor the generator keeps as a float; the group writes its whole part.
int gainNote(int a, int) { return static_cast<int>(gainNoteX[a].load()); }
void setGainNote(int a, int, int v) { gainNoteX[a] = static_cast<float>(v); }

#define XELO_BAND_INT(label, table, k) intRow(label, tableI<table, k>, setTableI<table, k>)
#define XELO_BAND_REAL(label, table, k) realRow(label, tableF<table, k>, setTableF<table, k>)

const Row kBandRows[] = {
    Row{},
    withTrace(intRow("SetupPopupEX:", scalarI<SetupPopupEX>, setScalarI<SetupPopupEX>), "SetupPopupEX=%d"),
    XELO_INT(XelochannelEX),
    portRow("MIDIportEX:", arrayS<MIDIportEXstr>, setArrayS<MIDIportEXstr>, bandPortsLoaded, bandPortsSaved,
            bandPortRead),
    XELO_INT(SendMIDItimingEX),
    XELO_INT(MIDIoutONEX),
    XELO_INT(BSchannelEX),
    XELO_INT(UsePeakModeEX),
    XELO_INT(PeakPowerEX),
    XELO_INT(AveragePowerEX),
    intRow("gainNoteX:", gainNote, setGainNote),
    XELO_INT(NoteOnOffEX),
    XELO_INT(NoteOffOnEX),
    XELO_INT(ONInputEX),
    XELO_BAND_INT("MIDIchannel1X:", bandChannel, 0),
    XELO_BAND_INT("MIDIchannel2X:", bandChannel, 1),
    XELO_BAND_INT("MIDIchannel3X:", bandChannel, 2),
    XELO_BAND_INT("MIDIchannel4X:", bandChannel, 3),
    XELO_BAND_INT("MIDIchannel5X:", bandChannel, 4),
    XELO_BAND_INT("MIDIchannel6X:", bandChannel, 5),
    XELO_BAND_INT("MIDIchannel7X:", bandChannel, 6),
    XELO_BAND_INT("MIDIchannel8X:", bandChannel, 7),
    XELO_BAND_REAL("LowF1X:", bandLowF, 0),
    XELO_BAND_REAL("HighF1X:", bandHighF, 0),
    XELO_BAND_REAL("LowF2X:", bandLowF, 1),
    XELO_BAND_REAL("HighF2X:", bandHighF, 1),
    XELO_BAND_REAL("LowF3X:", bandLowF, 2),
    XELO_BAND_REAL("HighF3X:", bandHighF, 2),
    XELO_BAND_REAL("LowF4X:", bandLowF, 3),
    XELO_BAND_REAL("HighF4X:", bandHighF, 3),
    XELO_BAND_REAL("LowF5X:", bandLowF, 4),
    XELO_BAND_REAL("HighF5X:", bandHighF, 4),
    XELO_BAND_REAL("LowF6X:", bandLowF, 5),
    XELO_BAND_REAL("HighF6X:", bandHighF, 5),
    XELO_BAND_REAL("LowF7X:", bandLowF, 6),
    XELO_BAND_REAL("HighF7X:", bandHighF, 6),
    XELO_BAND_REAL("LowF8X:", bandLowF, 7),
    XELO_BAND_REAL("HighF8X:", bandHighF, 7),
    XELO_BAND_REAL("bandOut1X:", bandOut, 0),
    XELO_BAND_REAL("bandOut2X:", bandOut, 1),
    XELO_BAND_REAL("bandOut3X:", bandOut, 2),
    XELO_BAND_REAL("bandOut4X:", bandOut, 3),
    XELO_BAND_REAL("bandOut5X:", bandOut, 4),
    XELO_BAND_REAL("bandOut6X:", bandOut, 5),
    XELO_BAND_REAL("bandOut7X:", bandOut, 6),
    XELO_BAND_REAL("bandOut8X:", bandOut, 7),
    textRow("strEX:", arrayS<strEX>, setArrayS<strEX>),
    soloRow("setSoloBandX:", scalarI<setSoloBandX>, setScalarI<setSoloBandX>, bandGate::kSolo),
    soloRow("setMIDIbandBSMaxFsliderSaveX:", scalarI<setMIDIbandBSMaxFsliderSaveX>,
            setScalarI<setMIDIbandBSMaxFsliderSaveX>, bandGate::kSliderMaximum),
    intRow("bandNote1X:", tableI<bandNote, 0>, setTableI<bandNote, 0>, bandGate::kBandNotes),
    intRow("bandNote2X:", tableI<bandNote, 1>, setTableI<bandNote, 1>, bandGate::kBandNotes),
    intRow("bandNote3X:", tableI<bandNote, 2>, setTableI<bandNote, 2>, bandGate::kBandNotes),
    intRow("bandNote4X:", tableI<bandNote, 3>, setTableI<bandNote, 3>, bandGate::kBandNotes),
    intRow("bandNote5X:", tableI<bandNote, 4>, setTableI<bandNote, 4>, bandGate::kBandNotes),
    intRow("bandNote6X:", tableI<bandNote, 5>, setTableI<bandNote, 5>, bandGate::kBandNotes),
    intRow("bandNote7X:", tableI<bandNote, 6>, setTableI<bandNote, 6>, bandGate::kBandNotes),
    intRow("bandNote8X:", tableI<bandNote, 7>, setTableI<bandNote, 7>, bandGate::kBandNotes),
    intRow("ControlEX:", arrayI<ControlEX>, setArrayI<ControlEX>, bandGate::kControllers),
};
static_assert(std::size(kBandRows) == 58);

const Group kBand{"Xelo4brainRhythmeMIDI",
                  "putXelo4brainRhythmMIDI",
                  Shape::Setups,
                  kMIDISetupColumns,
                  true,
                  kBandRows,
                  "totalNumberOfInfoX putXelo4brainRhythmMIDI=%d",
                  "totalNumberOfInfoX=%d"};
static_assert(58 * kMIDISetupColumns == 7482);

#undef XELO_INT
#undef XELO_REAL
#undef XELO_BAND_INT
#undef XELO_BAND_REAL

}  // namespace

const Group& peakMIDIGroup() { return kPeak; }
const Group& bandMIDIGroup() { return kBand; }

}  // namespace settings

std::optional<std::string> getXelo4brainPeakMIDI(int row, int setup) {
    return settings::encodeElement(settings::layoutOf(settings::peakMIDIGroup()), row, setup);
}
void putXelo4brainPeakMIDI(const platform::PlistValue& document, int version) {
    settings::decodeGroup(settings::layoutOf(settings::peakMIDIGroup()), document, version);
}
std::optional<std::string> getXelo4brainRhythmMIDI(int row, int setup) {
    return settings::encodeElement(settings::layoutOf(settings::bandMIDIGroup()), row, setup);
}
void putXelo4brainRhythmMIDI(const platform::PlistValue& document, int version) {
    settings::decodeGroup(settings::layoutOf(settings::bandMIDIGroup()), document, version);
}
