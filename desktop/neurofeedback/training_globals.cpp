#include "desktop/neurofeedback/training_globals.h"

int ploopZ = 0;
int ploopZEX = 0;
int ShowBarDisplay = 0;
int openReportX = 0;
double LevelCH1 = 0, LevelCH2 = 0;
int TotalCountExceeds = 0, TotalCountInRange = 0, TotalCountFailsToExceed = 0;
double LevelCH1total = 0, LevelCH2total = 0;
int ExceedsFlashX = 0, FailstoexceedFlashX = 0;
int ColorGainSliderXUpE = 1, ColorOffsetSliderXUpE = 1;
double FPSXXnewwaveZE = 0;

bool loadedExceedsSound = true, loadedInRangeSound = true, loadedFailsToExceedSound = true;
bool playingExceedsSound = false, playingInRangeSound = false, playingFailsToExceedSound = false;
int setNewXSoundX = 0;
std::string stringValueloadExceedsSound = "Hero", stringValueloadInRangeSound = "Blow",
            stringValueloadFailsToExceedSound = "Funk";
std::string ExceedsXXSoundFileName = "/System/Library/Sounds/Tink.aiff",
            InRangeXXSoundFileName = "/System/Library/Sounds/Morse.aiff",
            FailsToExceedXXSoundFileName = "/System/Library/Sounds/Sosumi.aiff";
std::string stringValueAllExceedsSound = "Tink", stringValueAllInRangeSound = "Morse",
            stringValueAllFailsToExceedSound = "Funk";
int offCoherencedisplayX = 0;
int onThresholdColorX = 0, onBarColorX = 0;
float Colorrewardthreshold_value = 100, Colorlowthreshold_value = 20, ColorBar_value = 50;
float PColor_valueZE = 0, FColor_valueZE = 0;
int DrawSpotrightX = 0;

int BetaneurofeedbackCount = 0, SMRneurofeedbackCount = 0, AlphaThetaneurofeedbackCount = 0,
    FullspectrumneurofeedbackCount = 0, Costumspectrumneurofeedback1Count = 0,
    Costumspectrumneurofeedback2Count = 0, Costumspectrumneurofeedback3Count = 0;
float LevelTotalBeta = 0, LevelTotalSMR = 0, LevelTotalAlphaTheta = 0, LevelTotalFullspectrum = 0,
      LevelTotalCostumspectrumneurofeedback1 = 0, LevelTotalCostumspectrumneurofeedback2 = 0,
      LevelTotalCostumspectrumneurofeedback3 = 0;
float sessionlengthTotalBeta = 0, sessionlengthTotalSMR = 0, sessionlengthTotalAlphaTheta = 0,
      sessionlengthTotalFullspectrum = 0, sessionlengthTotalCostumspectrumneurofeedback1 = 0,
      sessionlengthTotalCostumspectrumneurofeedback2 = 0, sessionlengthTotalCostumspectrumneurofeedback3 = 0;
float LevelTotalAV = 0, percentExcceds_value = 0, percentTarget_value = 0, percentLower_value = 0,
      averageAmplitude_value = 0, averageCohernce_value = 0, totalNsessions_value = 0,
      averagelengthSession_value = 0, averageAmplitudeALLsessions_value = 0,
      averageCoherenceALLSessions_value = 0;

namespace neurofeedback {

const ProtocolTotals* protocolTotals(int protocol) {
    static const ProtocolTotals kTotals[kProtocols] = {
        {"Beta", &BetaneurofeedbackCount, &LevelTotalBeta, &sessionlengthTotalBeta,
         "AMEEGSpectrumBetaReport"},
        {"SMR", &SMRneurofeedbackCount, &LevelTotalSMR, &sessionlengthTotalSMR, "AMEEGSpectrumSMRReport"},
        {"Alpha-Theta", &AlphaThetaneurofeedbackCount, &LevelTotalAlphaTheta, &sessionlengthTotalAlphaTheta,
         "AMEEGSpectrumAlphaThetaReport"},
        {"Full spectrum", &FullspectrumneurofeedbackCount, &LevelTotalFullspectrum,
         &sessionlengthTotalFullspectrum, "AMEEGSpectrumFullReport"},
        {"Costum 1", &Costumspectrumneurofeedback1Count, &LevelTotalCostumspectrumneurofeedback1,
         &sessionlengthTotalCostumspectrumneurofeedback1, "AMEEGSpectrumCustom1Report"},
        {"Costum 2", &Costumspectrumneurofeedback2Count, &LevelTotalCostumspectrumneurofeedback2,
         &sessionlengthTotalCostumspectrumneurofeedback2, "AMEEGSpectrumCustom2Report"},
        {"Costum 3", &Costumspectrumneurofeedback3Count, &LevelTotalCostumspectrumneurofeedback3,
         &sessionlengthTotalCostumspectrumneurofeedback3, "AMEEGSpectrumCustom3Report"},
    };
    return protocol >= 0 && protocol < kProtocols ? &kTotals[protocol] : nullptr;
}

}  // namespace neurofeedback
