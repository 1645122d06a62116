#pragma once
// Process-wide state of threshold training: the session clock and outcome counts, the
// feedback sounds' switches and names, the bar view's flash and colour settings, and the
// per-protocol report totals. One session runs at a time; main thread (window timers,
// actions and the training view's drawing). The settings a document stores (protocol,
// sides, length, thresholds, sound switches and files, flash switches) are in
// desktop/document/window_state.h.
#include <string>

#include "desktop/neurofeedback/band_levels.h"

// [session] -----------------------------------------------------------------------------
extern int ploopZ;          // ploop when the current window was set up (the session start)
extern int ploopZEX;        // ploop at the last comparison step
extern int ShowBarDisplay;  // 1 while a training window is the current stage
extern int openReportX;     // 1 while a report is the current stage
// The current protocol band levels, left (CH1) and right (CH2); the bar scene writes them
// as it draws, the session compares them.
extern double LevelCH1, LevelCH2;
extern int TotalCountExceeds, TotalCountInRange, TotalCountFailsToExceed;
extern double LevelCH1total, LevelCH2total;  // sums of the compared levels
extern int ExceedsFlashX, FailstoexceedFlashX;
extern int ColorGainSliderXUpE, ColorOffsetSliderXUpE;  // 1 rising, 0 falling
extern double FPSXXnewwaveZE;                           // the training view's frame rate

// [feedback] ----------------------------------------------------------------------------
// Per outcome kind: exceeds, in range, fails to exceed.
extern bool loadedExceedsSound, loadedInRangeSound, loadedFailsToExceedSound;
extern bool playingExceedsSound, playingInRangeSound, playingFailsToExceedSound;
extern int setNewXSoundX;  // 0 the default set, 1 the file set
extern std::string stringValueloadExceedsSound, stringValueloadInRangeSound,
    stringValueloadFailsToExceedSound;
extern std::string ExceedsXXSoundFileName, InRangeXXSoundFileName, FailsToExceedXXSoundFileName;
extern std::string stringValueAllExceedsSound, stringValueAllInRangeSound, stringValueAllFailsToExceedSound;
extern int offCoherencedisplayX;  // stored and shown only
extern int onThresholdColorX, onBarColorX;
extern float Colorrewardthreshold_value, Colorlowthreshold_value, ColorBar_value;
extern float PColor_valueZE, FColor_valueZE;
extern int DrawSpotrightX;

// [report] ------------------------------------------------------------------------------
// Per protocol (0 Beta .. 6 custom 3): sessions started, sums of the session averages and
// of the session lengths. Never cleared while the program runs.
extern int BetaneurofeedbackCount, SMRneurofeedbackCount, AlphaThetaneurofeedbackCount,
    FullspectrumneurofeedbackCount, Costumspectrumneurofeedback1Count, Costumspectrumneurofeedback2Count,
    Costumspectrumneurofeedback3Count;
extern float LevelTotalBeta, LevelTotalSMR, LevelTotalAlphaTheta, LevelTotalFullspectrum,
    LevelTotalCostumspectrumneurofeedback1, LevelTotalCostumspectrumneurofeedback2,
    LevelTotalCostumspectrumneurofeedback3;
extern float sessionlengthTotalBeta, sessionlengthTotalSMR, sessionlengthTotalAlphaTheta,
    sessionlengthTotalFullspectrum, sessionlengthTotalCostumspectrumneurofeedback1,
    sessionlengthTotalCostumspectrumneurofeedback2, sessionlengthTotalCostumspectrumneurofeedback3;
// The report's values.
extern float LevelTotalAV, percentExcceds_value, percentTarget_value, percentLower_value,
    averageAmplitude_value, averageCohernce_value, totalNsessions_value, averagelengthSession_value,
    averageAmplitudeALLsessions_value, averageCoherenceALLSessions_value;

namespace neurofeedback {

// One protocol's report totals and its report window.
struct ProtocolTotals {
    const char* name;  // as the windows show it
    int* sessions;
    float* levelSum;
    float* lengthSum;
    const char* reportInterface;
};
// Indexed by protocol 0..6; null outside.
const ProtocolTotals* protocolTotals(int protocol);

}  // namespace neurofeedback
