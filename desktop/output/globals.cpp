#include "desktop/output/globals.h"

#include <string>

// [notifications]
std::atomic<double> newLevel{0.0};

// [publisher]
std::atomic<int> PublishAllX{0};
std::atomic<int> LRVX{0}, LRFX{0}, LRV2X{0}, LRF2X{0};
std::atomic<int> BSXA[kBrainStates][kOutputRows]{};
std::atomic<int> BSX[kBrainStates]{};
std::atomic<int> AllBSONX{0};
std::atomic<int> XelochannelY{0};
std::atomic<int> DistributeTimingX{2};
std::atomic<int> RerizEreriModeX{0};

// [ports]
std::atomic<int> fileDescriptor5{-1}, fileDescriptor6{-1}, fileDescriptor7{-1};
std::atomic<int> OutportBPS[3]{2, 2, 2};
std::atomic<int> OutportDatabit[3]{2, 2, 2};
std::atomic<int> OutportParity[3]{};
std::atomic<int> OutportCTSflowControl[3]{};
std::atomic<char> CharNewLine[16]{};
SharedText Output1SendTextStr, Output2SendTextStr, Output3SendTextStr;
SharedText Output1InTextStr, Output2InTextStr, Output3InTextStr;
std::atomic<int> SendX{0};
std::atomic<int> SerialOutPXZ{0};
std::atomic<int> setReturnCharPXZ{1};
std::atomic<int> setNewLineCharPXZ{0};
std::atomic<int> SerialOut3X{1};
std::atomic<int> RadiationShowToWaterFallWindowXX{0};

// [mode]
std::atomic<int> SerialOutX{0};
std::atomic<int> SerialOutTimingX{0};
std::atomic<int> OptionOutputSendRawdataX{0};
std::atomic<int> OptionOutputSendCoherenceX{0};
std::atomic<int> OptionOutputSendLRCoherenceX{0};
std::atomic<int> OptionOutput64X{0};
std::atomic<int> OptionOutputFormatX{2};
std::atomic<int> OptionBrainRhythmFormatX{0};
std::atomic<int> setSendNumberOnly63X{0};
std::atomic<int> setSendNumberOnly255X{1};
std::atomic<int> OptionPortWindowNumber{0};
std::atomic<int> firstTimesetOptionPort1Q{1}, firstTimesetOptionPort2Q{1}, firstTimesetOptionPort3Q{1};
std::atomic<int> firstTimesetOptionModeQ{1};
std::atomic<int> openfromFileOutputPortX{0};
std::atomic<int> firstTimeneedupdateSerialOutNotification{1};
std::atomic<int> ploopZA{0};

// [rules]
std::atomic<int> OptionOutputSendBSX[kBrainStates][kOutputRows]{};
std::atomic<int> OptionOutputSendBSXint[kBrainStates][kOutputRows]{};
std::atomic<int> BSConditionX[kBrainStates][kOutputRows]{};
SharedText OptionOutputSendBSXstr[kBrainStates][kOutputRows];
std::atomic<int> BSConditionEX[kBrainStates][kOutputRows]{};
SharedText OptionOutputSendBSEXstr[kBrainStates][kOutputRows];
std::atomic<int> BSNumberOutoutEX[kBrainStates][kOutputRows]{};
std::atomic<int> OptionOutputXXSendBSX[kBrainStates][kOutputRows]{};
SharedText OptionOutputXXSendBSXstr[kBrainStates][kOutputRows];
std::atomic<int> brainChannelX{0};
std::atomic<int> DelayTimeSendStringX{0};
std::atomic<int> setReturnCharX{1};
std::atomic<int> setNewLineCharX{0};

namespace {
// The rule tables start with the defaults the controller's first initialisation gives
// them, so a brain note read before that still finds every text set.
[[maybe_unused]] const bool rulesStartWithDefaults = [] {
    for (int n = 0; n < kBrainStates; ++n)
        for (int r = 0; r < kOutputRows; ++r) {
            OptionOutputSendBSXint[n][r] = 13;
            BSConditionX[n][r] = 2;
            OptionOutputSendBSXstr[n][r].store("string" + std::to_string(n));
            OptionOutputSendBSEXstr[n][r].store("stringX" + std::to_string(n));
            OptionOutputXXSendBSXstr[n][r].store("w");
        }
    return true;
}();
}  // namespace

std::atomic<int> SerialOutTimingPXZ{3};
std::atomic<int> brainChannelPXZ{0};
std::atomic<int> OptionOutputSendBSPXZ[kBrainStates][kMotionEntries]{};
std::atomic<int> OptionOutputSendBSPPXintZ[kBrainStates][kMotionEntries]{};
std::atomic<int> BSConditionPXZ[kBrainStates][kMotionEntries]{};
SharedText OptionOutputSendBSPPXstrZ[kBrainStates][kMotionEntries];
std::atomic<int> OptionOutputElsePXZ[kBrainStates][kMotionEntries]{};
std::atomic<int> openfromFileOutputPortPXZ{0};

void applyMotionRuleDefaults(int entries) {
    static constexpr int kNumbers[kBrainStates] = {55, 6, 0, 9, 20, 20, 20, 20, 55};
    static constexpr int kConditions[kBrainStates] = {2, 11, 3, 3, 2, 2, 2, 2, 13};
    static constexpr const char* kCommands[kBrainStates] = {"AHB, ALB",
                                                            "AHB, ALB",
                                                            "AHC, ALC, AHD, ALD",
                                                            "AHB50000, AHC50000, AHD50000",
                                                            "AHF50000",
                                                            "AHB50000, AHC50000, AHD50000",
                                                            "AHF50000, AHB50000",
                                                            "AHC50000, AHD50000",
                                                            "AHB, ALB"};
    for (int n = 0; n < kBrainStates; ++n)
        for (int e = 0; e < entries && e < kMotionEntries; ++e) {
            OptionOutputSendBSPPXintZ[n][e] = kNumbers[n];
            BSConditionPXZ[n][e] = kConditions[n];
            OptionOutputSendBSPPXstrZ[n][e].store(kCommands[n]);
        }
}

namespace {
// The motion panel's defaults, so a document read before the panel exists finds them.
[[maybe_unused]] const bool motionRulesStartWithDefaults = [] {
    applyMotionRuleDefaults(kMotionEntries);
    return true;
}();
}  // namespace

std::atomic<int> sendCharZZ[12]{};
std::atomic<float> eyePeakL{0}, deltaPeakL{0}, thetaPeakL{0}, alphaPeakL{0}, lowbetaPeakL{0}, midbetaPeakL{0},
    highbetaPeakL{0}, gammaPeakL{0}, acPeakL{0};
std::atomic<float> eyePeakR{0}, deltaPeakR{0}, thetaPeakR{0}, alphaPeakR{0}, lowbetaPeakR{0}, midbetaPeakR{0},
    highbetaPeakR{0}, gammaPeakR{0}, acPeakR{0};
std::atomic<float>* const kBandPeaksL[kMotionBands] = {&eyePeakL,      &deltaPeakL,   &thetaPeakL,
                                                       &alphaPeakL,    &lowbetaPeakL, &midbetaPeakL,
                                                       &highbetaPeakL, &gammaPeakL,   &acPeakL};
std::atomic<float>* const kBandPeaksR[kMotionBands] = {&eyePeakR,      &deltaPeakR,   &thetaPeakR,
                                                       &alphaPeakR,    &lowbetaPeakR, &midbetaPeakR,
                                                       &highbetaPeakR, &gammaPeakR,   &acPeakR};
std::atomic<float> NumberOutFront1{0}, NumberOutFront2{0}, NumberOutL1{0}, NumberOutL2{0}, NumberOutR1{0},
    NumberOutR2{0}, NumberOutLR1{0}, NumberOutLR2{0}, NumberOutBack1{0}, NumberOutBack2{0}, NumberOutFly1{0},
    NumberOutFly2{0}, NumberOutStop1{0}, NumberOutStop2{0};
std::atomic<float> FFTBetaOutputZBKZ{0}, FFTEyeOutputZBKZ{0};
std::atomic<int> FrontState{0}, BackState{0}, LeftState{0}, RightState{0}, FlyState{0};
std::atomic<int> StopSate{0};
std::atomic<int> moveModeSelect{5};
std::atomic<int> ButtonON{0};
std::atomic<int> ButtonONcount{10};

std::atomic<int> brainChannelPX{0};
std::atomic<int> SerialOutPX{0};
std::atomic<int> SerialOutTimingPX{1};
std::atomic<int> setReturnCharPX{1};
std::atomic<int> setNewLineCharPX{0};
std::atomic<int> OptionOutputSendBSPX[kBrainStates][kOutputRows]{};
SharedText OptionOutputSendBSPPXstr[kBrainStates][kOutputRows];
std::atomic<int> OptionOutputSendBSPPXint[kBrainStates][kOutputRows]{};
std::atomic<int> BSConditionPX[kBrainStates][kOutputRows]{};
