#pragma once
// Process-wide values of the MIDI output subsystem: the brain-peak generator's and
// the band generator's 128 set-ups, their saved twins (suffix Z), the generators'
// switches and the destination list both share.
//
// Sections: [peak set-ups] [peak generator] [band set-ups] [band generator] [destinations]
//           [time stamps]
//
// Every value that the send threads read while the main thread writes it is atomic;
// set-up names and destination names are touched by the main thread only.
#include <atomic>
#include <string>

#include "desktop/analysis/globals.h"  // kMIDISetups and the set-ups' peak search ranges

inline constexpr int kMIDIBands = 8;
inline constexpr int kMIDIPortSlots = 24;

// [peak set-ups] ---------------------------------------------------------------------
// Each X-list names arrays that have a saved twin of the same name plus Z.
// The search ranges LowFX, HighFX and UsePeakModeX are the analysis's (analysis/globals.h).
#define XELO_PEAK_FLOAT_ARRAYS(X) \
    X(LowFNX)                     \
    X(HighFNX) X(LowVX) X(HighVX) X(LowVNX) X(HighVNX) X(InputFX) X(InputVX) X(OutputFX) X(OutputVX) X(TempoX)
#define XELO_PEAK_SWITCH_ARRAYS(X)                                                                     \
    X(MIDInoteFX)                                                                                      \
    X(MIDIvelocityFX)                                                                                  \
    X(MIDIchannelFX)                                                                                   \
    X(MIDIprogramchangeFX)                                                                             \
    X(MIDIpitchbendFX) X(MIDIcontrolchangeVFX) X(MIDIcontrolchangeNFX) X(MIDInoteVX) X(MIDIvelocityVX) \
        X(MIDIchannelVX) X(MIDIprogramchangeVX) X(MIDIpitchbendVX) X(MIDIcontrolchangeVVX)             \
            X(MIDIcontrolchangeNVX)
#define XELO_PEAK_INT_ARRAYS(X)                                                                  \
    X(XelochannelX)                                                                              \
    X(BSchannelX)                                                                                \
    X(PeakPowerX)                                                                                \
    X(AveragePowerX)                                                                             \
    X(Play3PeaksX) X(ONInputX) X(MIDIoutONX) X(NoteOnOffX) X(NoteOffOnX) X(PlayOnlyNoteChangedX) \
        X(UseQTMIDIX) X(MIDIchannelX) X(InputFrequencyRangeX) X(SendMIDItimingX) X(MIDIportX)    \
            XELO_PEAK_SWITCH_ARRAYS(X)
#define XELO_PEAK_DOUBLE_ARRAYS(X) X(tlongX) X(tsaveX)

#define XELO_DECLARE_FLOAT(name) extern std::atomic<float> name[kMIDISetups], name##Z[kMIDISetups];
#define XELO_DECLARE_INT(name) extern std::atomic<int> name[kMIDISetups], name##Z[kMIDISetups];
#define XELO_DECLARE_DOUBLE(name) extern std::atomic<double> name[kMIDISetups], name##Z[kMIDISetups];
XELO_PEAK_FLOAT_ARRAYS(XELO_DECLARE_FLOAT)
XELO_PEAK_INT_ARRAYS(XELO_DECLARE_INT)
XELO_PEAK_DOUBLE_ARRAYS(XELO_DECLARE_DOUBLE)

// Program number of the set-up's program changes, and its twin.
extern std::atomic<int> ProgramChangeXXX[kMIDISetups], ProgramChangeXZ[kMIDISetups];
// No twin: switches saved by the temporary switch-off, instrument picked for the
// set-up, and "a note of the band may still sound".
extern std::atomic<int> MIDIoutONXTemp[kMIDISetups], InstrumentNumber[kMIDISetups], PlayNote[kMIDISetups];
// Destination names (kept so a set-up finds its destination again) and set-up names.
extern std::string MIDIportXstr[kMIDISetups], MIDIportXstrZ[kMIDISetups], strX[kMIDISetups];

// [peak generator] -------------------------------------------------------------------
extern std::atomic<int> SetupNX;       // current set-up 0..127
extern std::atomic<int> SetupNumberX;  // set-up last chosen in the window
extern std::atomic<int> SetupPopupX;   // current set-up as stored in documents
extern std::atomic<int> setSoloX;      // 1: every switched-on set-up plays
extern std::atomic<int> MIDIAll;       // 1 while solo is on
extern std::atomic<int> setBrainpeakMIDIOpend;
extern std::atomic<int> setBrainpeakMIDISetName;
extern std::atomic<int> itsOpend;
extern std::atomic<int> firstTimeeasyplaySetup;
extern std::atomic<int> firstTimeRunMIDIpeak;
extern std::atomic<int> needOffNote;
extern std::atomic<int> setToOff;
extern std::atomic<int> MIDIoutTempOX;

// [band set-ups] ---------------------------------------------------------------------
#define XELO_BAND_INT_ARRAYS_WITH_TWIN(X) \
    X(MIDIoutONEX)                        \
    X(ONInputEX) X(BSchannelEX) X(UsePeakModeEX) X(NoteOnOffEX) X(NoteOffOnEX) X(ControlEX) X(MIDIportEX)
XELO_BAND_INT_ARRAYS_WITH_TWIN(XELO_DECLARE_INT)
extern std::atomic<int> XelochannelEX[kMIDISetups], SendMIDItimingEX[kMIDISetups], PeakPowerEX[kMIDISetups],
    AveragePowerEX[kMIDISetups];
extern std::atomic<float> gainNoteX[kMIDISetups];
extern std::atomic<double> tlongEX[kMIDISetups], tsaveEX[kMIDISetups];
extern std::string MIDIportEXstr[kMIDISetups], MIDIportEXstrZ[kMIDISetups], strEX[kMIDISetups];

// Per band k (0..7 for bands 1..8) and set-up: edges in Hz, level, note (also the
// controller number) and MIDI channel, with their twins. The numbered names below
// (LowF1X .. MIDIchannel8X and their twins) are views of one row each.
using MIDIFloatRow = std::atomic<float>[kMIDISetups];
using MIDIIntRow = std::atomic<int>[kMIDISetups];
extern std::atomic<float> bandLowF[kMIDIBands][kMIDISetups], bandLowFZ[kMIDIBands][kMIDISetups];
extern std::atomic<float> bandHighF[kMIDIBands][kMIDISetups], bandHighFZ[kMIDIBands][kMIDISetups];
extern std::atomic<float> bandOut[kMIDIBands][kMIDISetups], bandOutZ[kMIDIBands][kMIDISetups];
extern std::atomic<int> bandNote[kMIDIBands][kMIDISetups], bandNoteZ[kMIDIBands][kMIDISetups];
extern std::atomic<int> bandChannel[kMIDIBands][kMIDISetups], bandChannelZ[kMIDIBands][kMIDISetups];

#define XELO_BAND_ROW_NAMES(F, k)                                                 \
    F(LowF##k##X, bandLowF, k, Float)                                             \
    F(LowF##k##XZ, bandLowFZ, k, Float)                                           \
    F(HighF##k##X, bandHighF, k, Float)                                           \
    F(HighF##k##XZ, bandHighFZ, k, Float)                                         \
    F(bandOut##k##X, bandOut, k, Float) F(bandOut##k##XZ, bandOutZ, k, Float)     \
        F(bandNote##k##X, bandNote, k, Int) F(bandNote##k##XZ, bandNoteZ, k, Int) \
            F(MIDIchannel##k##X, bandChannel, k, Int) F(MIDIchannel##k##XZ, bandChannelZ, k, Int)
#define XELO_BAND_ALL_ROW_NAMES(F) \
    XELO_BAND_ROW_NAMES(F, 1)      \
    XELO_BAND_ROW_NAMES(F, 2)      \
    XELO_BAND_ROW_NAMES(F, 3)      \
    XELO_BAND_ROW_NAMES(F, 4)      \
    XELO_BAND_ROW_NAMES(F, 5) XELO_BAND_ROW_NAMES(F, 6) XELO_BAND_ROW_NAMES(F, 7) XELO_BAND_ROW_NAMES(F, 8)
#define XELO_DECLARE_BAND_ROW(name, table, k, kind) extern MIDI##kind##Row& name;
XELO_BAND_ALL_ROW_NAMES(XELO_DECLARE_BAND_ROW)

// [band generator] -------------------------------------------------------------------
extern std::atomic<int> SetupBandNX;
extern std::atomic<int> SetupPopupEX;
extern std::atomic<int> setSoloBandX;
extern std::atomic<int> MIDIbandAll;
extern std::atomic<int> setBrainrhythmMIDIOpend;
extern std::atomic<int> setBrainrhythmMIDISetName;
extern std::atomic<int> itsOpendE;
extern std::atomic<int> firstTimeeasyplaySetupMIDIband;
extern std::atomic<int> setMIDIbandBSMaxFsliderSaveX;
extern std::atomic<float> MIDIbandFSlider_Max_value;
extern std::atomic<int> firstTimeRunMIDIband;
extern std::atomic<int> needOffNoteB;

// [destinations] ---------------------------------------------------------------------
// Names of the listed destinations; entries beyond the listing hold "Xelo". Main thread.
extern std::string strMIDIport[kMIDIPortSlots];
// Destinations found by the latest listing (may exceed 24).
extern std::atomic<int> findPortCountE;

// [time stamps] ------------------------------------------------------------------------
// MIDI time-stamp switch, toggled by the shell's menu command (0 or 1). Not reset below.
extern std::atomic<int> TimeStampON;
// 0: every writer of the port layer returns at once and sends nothing anywhere (initial 1).
extern std::atomic<int> MIDIuseX;

// Tests: every value above back to its start value.
void resetMIDIGlobals();
