#pragma once
// The serial brain-state output: the rule engine, and the setters and getters of the
// output-port and output-mode settings and of the per-row rules (the windows of the
// application controller and the port pane call them; they change the globals of
// desktop/output/globals.h). Families of nine, one per brain state BS0..BS8, take the
// state as their first argument: setOptionOutputSendBS(3, v) is setOptionOutputSendBS3:.
//
// Sections: [engine] [port settings] [output mode] [rules]
#include <functional>
#include <string>

// [engine] -------------------------------------------------------------------------------

// Serial-output thread: one pass of the rule engine (reports, then rows 0..9, BS0..BS8).
void needupdateSerialOutNotification();
// The value part of a number line for row 0..9, state 0..8 and the value cut to an int.
std::string BSstringSendWithFormat(int row, int state, int value);
// Period index and period of the serial-output thread.
int getSerialOutputTiming();
double serialOutputPeriodSeconds(int index);  // 4, 2, 1, 0.5, 0.333 .. 0.01; other 1
// Any thread. The last line built with a value, and the text chosen for the last rule.
std::string OutputBSendTextStr();
std::string OutputASendTextStr();

// The output-port window, when the program has one (the window layer installs these; empty:
// the setters only store). Main thread.
struct OutputPortWindowHooks {
    std::function<void()> show;     // shows the window
    std::function<void()> close;    // closes it
    std::function<void()> refresh;  // shows the edited port's settings on the controls
};
OutputPortWindowHooks& outputPortWindowHooks();

// The output-mode window, likewise.
struct OutputModeWindowHooks {
    std::function<void()> show;
    std::function<void()> refresh;  // shows the settings and row brainChannelX on the controls
};
OutputModeWindowHooks& outputModeWindowHooks();

// [port settings] Main thread. The port whose settings are edited is OptionPortWindowNumber.
// Opens the output-port window's settings for port 1..3 (first time: the defaults).
void setOptionPortQ(int port);
void CloseOptionPortSetup();
void setpopupOutportBPS(int index);
void setOptionOutputData6bit(int on);
void setOptionOutputData7bit(int on);
void setOptionOutputData8bit(int on);
void setOptionOutputNoParity(int on);
void setOptionOutputOddParity(int on);
void setOptionOutputEvenParity(int on);
void setOptionOutputCTSflowOFF(int on);
void setOptionOutputCTSflowON(int on);
void SetToDefaultPortSetup();
void OptionOutputSetToDefault();
// Any thread. Entry i (0..2) of the port arrays.
int getpopupOutportBPS(int i);
int getOutportDatabit(int i);
int getOutportParity(int i);
int getOutportCTSflowControl(int i);

// [output mode] Main thread.
// Opens the output-mode window's settings: the first-opening reset, then the stored
// values applied again (switched-on rules of the shown row send their texts).
void setOptionModeQ();
void setSerialOutputON(int on);
void setpopupSerialOutputTiming(int index);
void setOptionOutputSendRawdata(int on);
void setOptionOutputSendCoherence(int on);
void setOptionOutputSendLRCoherence(int on);
void setOptionOutput64(int on);
void setSendNumberOnly63(int on);
void setSendNumberOnly255(int on);
void setOptionOutputFormat(int format, int state);       // format 1..4
void setOptionBrainRhythmFormat(int format, int state);  // format 1..2
void setSetAllOutputOFFSetup();
// Any thread.
int getOptionOutput64();
int getSendNumberOnly63();
int getSendNumberOnly255();

// [rules] Main thread; every setter edits row brainChannelX.
void setOptionOutputSendBS(int state, int value);    // send switch; when on, sends the rule text
void setOptionOutputXSendBS(int state, int value);   // else switch; when on, sends the else text
void setNumberOutputXSendBS(int state, int value);   // number switch
void setOptionOutputXXSendBS(int state, int value);  // suffix switch; when on, sends the suffix text
int getOptionOutputSendBS(int state);
int getOptionOutputXXSendBS(int state, int row);       // any thread
void sendBSStr(int state, const std::string& text);    // rule text
void sendBSXStr(int state, const std::string& text);   // else text
void sendXXBSStr(int state, const std::string& text);  // suffix text
void sendBSInt(int state, int number);
void DelayTimeStr(int milliseconds);
void setpopupBSCondition(int state, int code);
int getpopupBSCondition(int state);
void setReturnChar(int value);
void setNewLineChar(int value);
int getReturnChar();  // any thread
int getNewLineChar();
// Makes row 0..11 the edited row and applies its switches (sending the texts of those on).
void setpopupBrainChannel(int row);
// The defaults of every rule of rows 0..11 (the controller's first start).
void applySerialRuleDefaults();
