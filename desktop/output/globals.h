#pragma once
// Process-wide settings and state of the serial and notification outputs, with their
// values at program start. Worker threads (publisher, serial output, reply readers) read
// them while the main thread sets them, so every scalar is atomic.
//
// Sections:
//   [notifications] the level received last
//   [publisher]     what the level publisher posts and how often
//   [ports]         external output ports 1..3: descriptors, open flags, line settings, texts
//   [mode]          output-mode window: main switch, period, reports, number forms
//   [rules]         per-row serial rules, BS0..BS8 of rows 0..11
//   [motion]        motion-command rules on port 2, their measurements and the motion state
//   [pane]          the port pane's own command rows for port 2 (its "PX" half)
//
// A family of nine tables named with the brain state's digit (BS0XA .. BS8XA,
// OptionOutputSendBS0X .. OptionOutputSendBS8X, ...) is one array indexed [state][row]:
// `OptionOutputSendBSX[3][row]` is `OptionOutputSendBS3X[row]`.
#include <atomic>

#include "desktop/output/shared_text.h"

inline constexpr int kOutputRows = 12;     // rows 0..3 CH1..CH4, 4..9 pairs, 10..11 stored only
inline constexpr int kEvaluatedRows = 10;  // the rows that are published and evaluated
inline constexpr int kBrainStates = 9;     // BS0..BS8
// The evaluated rows as the row pop-ups name them.
inline constexpr const char* kOutputRowNames[kEvaluatedRows] = {"CH 1",
                                                                "CH 2",
                                                                "CH 3",
                                                                "CH 4",
                                                                "Coherence CH 1 & CH 2",
                                                                "Coherence CH 3 & CH 4",
                                                                "Coherence CH 1 & CH 3",
                                                                "Coherence CH 2 & CH 4",
                                                                "Coherence CH 1 & CH 4",
                                                                "Coherence CH 2 & CH 3"};

// [notifications]
extern std::atomic<double> newLevel;  // 0

// [publisher]
extern std::atomic<int> PublishAllX;                      // 0
extern std::atomic<int> LRVX, LRFX, LRV2X, LRF2X;         // 0
extern std::atomic<int> BSXA[kBrainStates][kOutputRows];  // BS0XA..BS8XA, 0
extern std::atomic<int> BSX[kBrainStates];                // BS0X..BS8X, 0
extern std::atomic<int> AllBSONX;                         // 0
extern std::atomic<int> XelochannelY;                     // 0
extern std::atomic<int> DistributeTimingX;                // 2
extern std::atomic<int> RerizEreriModeX;                  // 0 EEG, 1 sound

// [ports] Index 0..2 = external ports 1..3 (their open flags openPort5..7 are with the
// acquisition ports, in acquisition/globals.h).
extern std::atomic<int> fileDescriptor5, fileDescriptor6, fileDescriptor7;  // -1 while closed
extern std::atomic<int> OutportBPS[3];             // speed code 0..7; all four start at the defaults
extern std::atomic<int> OutportDatabit[3];         // 0 = 6, 1 = 7, 2 = 8 bits
extern std::atomic<int> OutportParity[3];          // 0 none, 1 odd, 2 even
extern std::atomic<int> OutportCTSflowControl[3];  // 0 off, else on
extern std::atomic<char> CharNewLine[16];          // entries 0..2: 13 or 10, 0 before a choice
extern SharedText Output1SendTextStr, Output2SendTextStr, Output3SendTextStr;
extern SharedText Output1InTextStr, Output2InTextStr, Output3InTextStr;
extern std::atomic<int> SendX;              // 1 while a text waits for its line end
extern std::atomic<int> SerialOutPXZ;       // 0; motion-command output on: keeps port 2's reader going
extern std::atomic<int> setReturnCharPXZ;   // 1; motion commands on port 2 end with a carriage return
extern std::atomic<int> setNewLineCharPXZ;  // 0; ... and a line feed
// Port pane options of port 3: its reader takes input while SerialOut3X is 1; with
// RadiationShowToWaterFallWindowXX on, counter lines become marks in the event channel.
extern std::atomic<int> SerialOut3X;                       // 1
extern std::atomic<int> RadiationShowToWaterFallWindowXX;  // 0

// [mode]
extern std::atomic<int> SerialOutX;                    // 0
extern std::atomic<int> SerialOutTimingX;              // 0
extern std::atomic<int> OptionOutputSendRawdataX;      // 0
extern std::atomic<int> OptionOutputSendCoherenceX;    // 0
extern std::atomic<int> OptionOutputSendLRCoherenceX;  // 0
extern std::atomic<int> OptionOutput64X;               // 0
extern std::atomic<int> OptionOutputFormatX;           // 2 (format 3)
extern std::atomic<int> OptionBrainRhythmFormatX;      // 0
extern std::atomic<int> setSendNumberOnly63X;          // 0
extern std::atomic<int> setSendNumberOnly255X;         // 1
extern std::atomic<int> OptionPortWindowNumber;        // 0
extern std::atomic<int> firstTimesetOptionPort1Q, firstTimesetOptionPort2Q, firstTimesetOptionPort3Q;  // 1
extern std::atomic<int> firstTimesetOptionModeQ;                                                       // 1
extern std::atomic<int> openfromFileOutputPortX;                   // 0; 1 once a settings group was applied
extern std::atomic<int> firstTimeneedupdateSerialOutNotification;  // 1
extern std::atomic<int> ploopZA;                                   // 0

// [rules] [state][row]; they start with the defaults (applySerialRuleDefaults() puts them back).
extern std::atomic<int> OptionOutputSendBSX[kBrainStates][kOutputRows];     // send switch, 0
extern std::atomic<int> OptionOutputSendBSXint[kBrainStates][kOutputRows];  // number N, 13
extern std::atomic<int> BSConditionX[kBrainStates][kOutputRows];            // condition code, 2
extern SharedText OptionOutputSendBSXstr[kBrainStates][kOutputRows];        // "string0".."string8"
extern std::atomic<int> BSConditionEX[kBrainStates][kOutputRows];           // else switch, 0
extern SharedText OptionOutputSendBSEXstr[kBrainStates][kOutputRows];       // "stringX0".."stringX8"
extern std::atomic<int> BSNumberOutoutEX[kBrainStates][kOutputRows];        // number switch, 0
extern std::atomic<int> OptionOutputXXSendBSX[kBrainStates][kOutputRows];   // suffix switch, 0
extern SharedText OptionOutputXXSendBSXstr[kBrainStates][kOutputRows];      // "w"
extern std::atomic<int> brainChannelX;         // 0, the row the output-mode window edits
extern std::atomic<int> DelayTimeSendStringX;  // 0 ms
extern std::atomic<int> setReturnCharX;        // 1
extern std::atomic<int> setNewLineCharX;       // 0

// [motion] Motion-command panel: its switches and its nine rules BS0..BS8 per entry
// (entry = brainChannelPXZ, 0..15; the settings groups carry entries 0 and 1). Each table
// is [state][entry], as the serial rules above.
inline constexpr int kMotionEntries = 16;
inline constexpr int kMotionChannels = 12;  // rules are kept for channels 0..11 (the pop-up's rows)
static_assert(kMotionChannels <= kMotionEntries);
extern std::atomic<int> SerialOutTimingPXZ;  // 3; period index 0..9 of the motion-rule thread
extern std::atomic<int> brainChannelPXZ;     // 0; the entry the panel shows (checked before use)
extern std::atomic<int> OptionOutputSendBSPXZ[kBrainStates][kMotionEntries];  // rule on, 0
extern std::atomic<int> OptionOutputSendBSPPXintZ[kBrainStates]
                                                 [kMotionEntries];          // number, 55 6 0 9 20 20 20 20 55
extern std::atomic<int> BSConditionPXZ[kBrainStates][kMotionEntries];       // condition, 2 11 3 3 2 2 2 2 13
extern SharedText OptionOutputSendBSPPXstrZ[kBrainStates][kMotionEntries];  // command text ("AHB, ALB" ..)
extern std::atomic<int> OptionOutputElsePXZ[kBrainStates][kMotionEntries];  // else switch, 0
extern std::atomic<int> openfromFileOutputPortPXZ;  // 0; 1 once the motion settings came from a file
// The default text, number and condition of every rule of entries 0..entries-1.
void applyMotionRuleDefaults(int entries);

// The motion rules' last results (index = rule number) and what they measured, for the
// status scene: the nine normalised band peaks of each side and the last value (..1) and
// distance to the rule number (..2) of the rules.
inline constexpr int kMotionBands = 9;  // eye, delta, theta, alpha, low, mid, high beta, gamma, ac
extern std::atomic<int> sendCharZZ[12];
extern std::atomic<float> eyePeakL, deltaPeakL, thetaPeakL, alphaPeakL, lowbetaPeakL, midbetaPeakL,
    highbetaPeakL, gammaPeakL, acPeakL;
extern std::atomic<float> eyePeakR, deltaPeakR, thetaPeakR, alphaPeakR, lowbetaPeakR, midbetaPeakR,
    highbetaPeakR, gammaPeakR, acPeakR;
// The nine of each side in band order, for the loops over them.
extern std::atomic<float>* const kBandPeaksL[kMotionBands];
extern std::atomic<float>* const kBandPeaksR[kMotionBands];
extern std::atomic<float> NumberOutFront1, NumberOutFront2, NumberOutL1, NumberOutL2, NumberOutR1,
    NumberOutR2, NumberOutLR1, NumberOutLR2, NumberOutBack1, NumberOutBack2, NumberOutFly1, NumberOutFly2,
    NumberOutStop1, NumberOutStop2;
extern std::atomic<float> FFTBetaOutputZBKZ;  // last 13-30 Hz peak sum of rule BS1
extern std::atomic<float> FFTEyeOutputZBKZ;   // last 1-8 Hz peak sum of rules BS5..BS7

// The motion state shared by both command sets, the rules and the scene's keys.
extern std::atomic<int> FrontState, BackState, LeftState, RightState, FlyState;  // 0
extern std::atomic<int> StopSate;                                                // 0; 1 after Stop or Reset
extern std::atomic<int> moveModeSelect;  // 5; 0 Fly, 1 Left, 2 Front, 3 Right, 4 Back, 5 none
extern std::atomic<int> ButtonON;        // 0; the scene's flash counter
extern std::atomic<int> ButtonONcount;   // 10

// [pane] Rows 0..11 of the port pane's nine command rows; [state][row] as above.
extern std::atomic<int> brainChannelPX;                                       // 0
extern std::atomic<int> SerialOutPX;                                          // 0
extern std::atomic<int> SerialOutTimingPX;                                    // 1
extern std::atomic<int> setReturnCharPX;                                      // 1
extern std::atomic<int> setNewLineCharPX;                                     // 0
extern std::atomic<int> OptionOutputSendBSPX[kBrainStates][kOutputRows];      // switch, 0
extern SharedText OptionOutputSendBSPPXstr[kBrainStates][kOutputRows];        // command text
extern std::atomic<int> OptionOutputSendBSPPXint[kBrainStates][kOutputRows];  // number
extern std::atomic<int> BSConditionPX[kBrainStates][kOutputRows];             // condition code
