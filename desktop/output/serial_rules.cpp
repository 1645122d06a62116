#include "desktop/output/serial_rules.h"

#include <cmath>
#include <string>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/conversion.h"
#include "desktop/brainstate/globals.h"
#include "desktop/output/globals.h"
#include "desktop/output/serial_output_edition.h"
#include "platform/foundation/log.h"

using platform::logf;

namespace {

SharedText lastValueLine;   // OutputBSendTextStr
SharedText lastChosenText;  // OutputASendTextStr

AMSerialPort& port() { return AMSerialPort::sharedAMSerialPort(); }

void sendLine(const std::string& text) {
    port().sendSerialOutBS(text);
    port().sendSerialOutBSX();
}

bool validState(int n) { return n >= 0 && n < kBrainStates; }

// The row the windows edit; a caller error must never index past the tables.
int editedRow() {
    int row = brainChannelX;
    return row >= 0 && row < kOutputRows ? row : 0;
}

int editedPort() { return OptionPortWindowNumber - 1; }  // -1 while no port is edited

float brainStateValue(int row, int state) {
    return row < 4 ? peakSWfftCount[row][state][0].level.load()
                   : peakSWcoherenceCount[row][state][0].level.load();
}

bool conditionHolds(int c, float v, float N) {
    switch (c) {
        case 0: return v == N;
        case 1: return v != N;
        case 2: return v > N;
        case 3: return v < N;
        case 4: return v >= N;
        case 5: return v <= N;
        default: break;
    }
    static constexpr float kNear[] = {1, 2, 5, 10, 20};  // codes 6..10
    float t = kNear[c - 6];
    return N > v - t && N < v + t;
}

void firstRunReset() {
    SerialOutTimingX = 0;
    SerialOutX = 0;
    OptionOutputSendRawdataX = 0;
    OptionOutputSendCoherenceX = 0;
    OptionOutputSendLRCoherenceX = 0;
    OptionOutput64X = 0;
    brainChannelX = 0;
    setReturnCharX = 1;
    setNewLineCharX = 0;
    OptionOutputFormatX = 2;
    OptionBrainRhythmFormatX = 0;
}

// [engine] -------------------------------------------------------------------------------

// A rule's text and its value line, each a line of its own.
void sendRulesApart() {
    for (int r = 0; r < kEvaluatedRows; ++r) {
        for (int n = 0; n < kBrainStates; ++n) {
            const float v = brainStateValue(r, n);
            const int c = BSConditionX[n][r];
            if (c >= 0 && c <= 10) {
                const float N = float(OptionOutputSendBSXint[n][r].load());
                if (OptionOutputSendBSX[n][r] != 0 && conditionHolds(c, v, N)) {
                    const std::string text = OptionOutputSendBSXstr[n][r].get();
                    lastChosenText.store(text);
                    sendLine(text);
                } else if (BSConditionEX[n][r] == 1) {
                    const std::string text = OptionOutputSendBSEXstr[n][r].get();
                    lastChosenText.store(text);
                    sendLine(text);
                }
            }
            if (BSNumberOutoutEX[n][r] == 1) {
                const std::string line = BSstringSendWithFormat(r, n, saturatingInt(double(v)));
                lastValueLine.store(line);
                sendLine(line);
            }
        }
    }
}

}  // namespace

void needupdateSerialOutNotification() {
    const bool thirdSet = serialOutputEdition().thirdRuleSet;
    if (firstTimeneedupdateSerialOutNotification != 0 && openfromFileOutputPortX == 0) {
        firstRunReset();
        for (int n = 0; n < kBrainStates; ++n)
            for (int r = 0; r < kOutputRows; ++r) {
                OptionOutputSendBSX[n][r] = 0;
                if (thirdSet) OptionOutputXXSendBSX[n][r] = 0;
            }
        firstTimeneedupdateSerialOutNotification = 0;
    }
    if (SerialOutX == 0) return;

    if (OptionOutputSendRawdataX != 0) port().OutputSendRawdata(OptionOutputFormatX);
    if (OptionOutputSendCoherenceX != 0) port().OutputSendCoherence(OptionOutputFormatX);
    if (OptionOutputSendLRCoherenceX != 0)
        port().OutputSendLRCoherence(OptionOutputFormatX, OptionBrainRhythmFormatX);

    if (serialOutputEdition().valueLinesApart) {
        sendRulesApart();
        return;
    }
    for (int r = 0; r < kEvaluatedRows; ++r) {
        for (int n = 0; n < kBrainStates; ++n) {
            // Null stands for the placeholder "?": a rule text reading "?" is still a choice.
            std::shared_ptr<const std::string> chosen;
            const float v = brainStateValue(r, n);
            const int c = BSConditionX[n][r];
            if (c >= 0 && c <= 10) {
                const float N = float(OptionOutputSendBSXint[n][r].load());
                if (OptionOutputSendBSX[n][r] != 0 && conditionHolds(c, v, N))
                    chosen = OptionOutputSendBSXstr[n][r].load();
                else if (BSConditionEX[n][r] == 1)
                    chosen = OptionOutputSendBSEXstr[n][r].load();
            }
            if (chosen) lastChosenText.store(*chosen);
            if (BSNumberOutoutEX[n][r] == 1) {
                std::string line = (chosen ? *chosen : std::string("?")) +
                                   BSstringSendWithFormat(r, n, saturatingInt(double(v)));
                lastValueLine.store(line);
                sendLine(line);
            } else if (chosen) {
                sendLine(*chosen);
            }
        }
    }
}

std::string BSstringSendWithFormat(int row, int state, int value) {
    if (!validState(state) || row < 0 || row >= kOutputRows) return {};
    if (!serialOutputEdition().thirdRuleSet) {
        // The value line alone, printed as it is sent.
        char line[64];
        std::snprintf(line, sizeof line, ":CH%dBS%d=%02d:", row, state, value);
        logf("%s\n", line);
        return line;
    }
    const bool suffixOn = getOptionOutputXXSendBS(state, row) == 1;
    const std::string suffix = suffixOn ? OptionOutputXXSendBSXstr[state][row].get() : std::string();
    long long s255 = 4LL * value;
    if (s255 > 255) s255 = 255;
    char buf[64];
    std::snprintf(buf, sizeof buf, ":CH%dBS%d=%02d:", row, state, value);
    std::string result = std::string(buf) + suffix;
    if (getSendNumberOnly63() == 1) result = std::to_string(value) + suffix;
    if (getSendNumberOnly255() == 1) result = std::to_string(s255) + suffix;
    return result;
}

int getSerialOutputTiming() { return SerialOutTimingX; }

double serialOutputPeriodSeconds(int index) {
    static constexpr double kPeriods[] = {4, 2, 1, 0.5, 0.333, 0.25, 0.2, 0.1, 0.05, 0.025, 0.01};
    if (index < 0 || index >= int(std::size(kPeriods))) return 1.0;
    return kPeriods[index];
}

std::string OutputBSendTextStr() { return lastValueLine.get(); }
std::string OutputASendTextStr() { return lastChosenText.get(); }

// [port settings] ------------------------------------------------------------------------

OutputModeWindowHooks& outputModeWindowHooks() {
    static OutputModeWindowHooks hooks;
    return hooks;
}

OutputPortWindowHooks& outputPortWindowHooks() {
    static OutputPortWindowHooks hooks;
    return hooks;
}

namespace {
void refreshPortWindow() {
    if (auto& refresh = outputPortWindowHooks().refresh) refresh();
}
}  // namespace

namespace {

std::atomic<int>* firstPortFlag(int port) {
    static std::atomic<int>* const kFlags[] = {&firstTimesetOptionPort1Q, &firstTimesetOptionPort2Q,
                                               &firstTimesetOptionPort3Q};
    return kFlags[port - 1];
}

void setPortDefaults(int p) {
    OutportBPS[p] = 2;
    OutportParity[p] = 0;
    OutportDatabit[p] = 2;
    OutportCTSflowControl[p] = 0;
}

// Shows the edited port's values again, as the window does on opening.
void showEditedPort(int p) {
    setpopupOutportBPS(OutportBPS[p]);
    switch (OutportDatabit[p]) {
        case 0: setOptionOutputData6bit(1); break;
        case 1: setOptionOutputData7bit(1); break;
        case 2: setOptionOutputData8bit(1); break;
        default: break;
    }
    switch (OutportParity[p]) {
        case 0: setOptionOutputNoParity(1); break;
        case 1: setOptionOutputOddParity(1); break;
        case 2: setOptionOutputEvenParity(1); break;
        default: break;
    }
    const int cts = OutportCTSflowControl[p];
    setOptionOutputCTSflowOFF(cts == 0 ? 1 : 0);
    setOptionOutputCTSflowON(cts != 0 ? 1 : 0);
}

void setDataBits(int code, int on, const char* name) {
    const int p = editedPort();
    if (p < 0 || p > 2) return;
    if (on != 0) OutportDatabit[p] = code;
    refreshPortWindow();
    logf("%s = %d OutportDatabit = %d\n", name, on, OutportDatabit[p].load());
}

void setParity(int code, int on) {
    const int p = editedPort();
    if (p < 0 || p > 2 || on == 0) return;
    OutportParity[p] = code;
    refreshPortWindow();
}

void setCtsFlow(int code, int on) {
    const int p = editedPort();
    if (p < 0 || p > 2 || on == 0) return;
    OutportCTSflowControl[p] = code;
    refreshPortWindow();
}

}  // namespace

void setOptionPortQ(int port) {
    if (port < 1 || port > 3) return;
    auto& window = outputPortWindowHooks();
    if (OptionPortWindowNumber > 0 && window.close) window.close();
    if (window.show) window.show();
    OptionPortWindowNumber = port;
    logf("OptionPortWindowNumber = %d\n", port);
    if (firstPortFlag(port)->exchange(0) != 0) setPortDefaults(port - 1);
    showEditedPort(port - 1);
}

void CloseOptionPortSetup() {
    if (auto& close = outputPortWindowHooks().close) close();
    OptionPortWindowNumber = 0;
    logf("OptionPortWindowNumber = %d\n", 0);
}

void setpopupOutportBPS(int index) {
    const int p = editedPort();
    if (p < 0 || p > 2) return;
    OutportBPS[p] = index;
    refreshPortWindow();
}

void setOptionOutputData6bit(int on) { setDataBits(0, on, "setOptionOutputData6bit"); }
void setOptionOutputData7bit(int on) { setDataBits(1, on, "setOptionOutputData7bit"); }
void setOptionOutputData8bit(int on) { setDataBits(2, on, "setOptionOutputData8bit"); }
void setOptionOutputNoParity(int on) { setParity(0, on); }
void setOptionOutputOddParity(int on) { setParity(1, on); }
void setOptionOutputEvenParity(int on) { setParity(2, on); }
void setOptionOutputCTSflowOFF(int on) { setCtsFlow(0, on); }
void setOptionOutputCTSflowON(int on) { setCtsFlow(1, on); }

void SetToDefaultPortSetup() {
    logf("OptionPortWindowNumber = %d\n", OptionPortWindowNumber.load());
    const int p = editedPort();
    if (p < 0 || p > 2) return;
    setPortDefaults(p);
    showEditedPort(p);
}

void OptionOutputSetToDefault() {
    setOptionOutputData8bit(1);
    setOptionOutputNoParity(1);
    setOptionOutputCTSflowOFF(1);
    setpopupOutportBPS(2);
}

int getpopupOutportBPS(int i) { return i >= 0 && i < 3 ? OutportBPS[i].load() : 0; }
int getOutportDatabit(int i) { return i >= 0 && i < 3 ? OutportDatabit[i].load() : 0; }
int getOutportParity(int i) { return i >= 0 && i < 3 ? OutportParity[i].load() : 0; }
int getOutportCTSflowControl(int i) { return i >= 0 && i < 3 ? OutportCTSflowControl[i].load() : 0; }

// [output mode] --------------------------------------------------------------------------

void setOptionModeQ() {
    if (auto& show = outputModeWindowHooks().show) show();
    if (firstTimesetOptionModeQ != 0 && openfromFileOutputPortX == 0) {
        firstRunReset();
        for (int n = 0; n < kBrainStates; ++n)
            for (int r = 0; r < kOutputRows; ++r) OptionOutputSendBSX[n][r] = 0;
        firstTimesetOptionModeQ = 0;
    }
    const int rhythm = OptionBrainRhythmFormatX;
    if (rhythm == 0 || rhythm == 1) setOptionBrainRhythmFormat(rhythm + 1, 1);
    const int format = OptionOutputFormatX;
    if (format >= 0 && format <= 3) setOptionOutputFormat(format + 1, 1);
    setOptionOutputSendRawdata(OptionOutputSendRawdataX);
    setOptionOutputSendCoherence(OptionOutputSendCoherenceX);
    setOptionOutputSendLRCoherence(OptionOutputSendLRCoherenceX);
    const int row = editedRow();
    for (int n = 0; n < kBrainStates; ++n) setOptionOutputSendBS(n, OptionOutputSendBSX[n][row]);
    setSerialOutputON(SerialOutX);
    setOptionOutput64(OptionOutput64X);
    setReturnChar(setReturnCharX);
    setNewLineChar(setNewLineCharX);
    setpopupSerialOutputTiming(SerialOutTimingX);
    setpopupBrainChannel(row);
    if (auto& refresh = outputModeWindowHooks().refresh) refresh();
}

void setSerialOutputON(int on) {
    SerialOutX = on != 0 ? 1 : 0;
    logf("setSerialOutputON state BS MAIN %d SerialOutX%d\n", on, SerialOutX.load());
}

void setpopupSerialOutputTiming(int index) { SerialOutTimingX = index; }
void setOptionOutputSendRawdata(int on) { OptionOutputSendRawdataX = on == 1 ? 1 : 0; }
void setOptionOutputSendCoherence(int on) { OptionOutputSendCoherenceX = on == 1 ? 1 : 0; }
void setOptionOutputSendLRCoherence(int on) { OptionOutputSendLRCoherenceX = on == 1 ? 1 : 0; }
void setOptionOutput64(int on) { OptionOutput64X = on == 1 ? 1 : 0; }
void setSendNumberOnly63(int on) { setSendNumberOnly63X = on == 1 ? 1 : 0; }
void setSendNumberOnly255(int on) { setSendNumberOnly255X = on == 1 ? 1 : 0; }

void setOptionOutputFormat(int format, int) {
    if (format >= 1 && format <= 4) OptionOutputFormatX = format - 1;
}

void setOptionBrainRhythmFormat(int format, int) {
    if (format == 1 || format == 2) OptionBrainRhythmFormatX = format - 1;
}

void setSetAllOutputOFFSetup() {
    setOptionOutputSendRawdata(0);
    setOptionOutputSendCoherence(0);
    setOptionOutputSendLRCoherence(0);
    for (int n = 0; n < kBrainStates; ++n) setOptionOutputSendBS(n, 0);
    setSerialOutputON(0);
}

int getOptionOutput64() { return OptionOutput64X; }
int getSendNumberOnly63() { return serialOutputEdition().thirdRuleSet ? setSendNumberOnly63X.load() : 0; }
int getSendNumberOnly255() { return serialOutputEdition().thirdRuleSet ? setSendNumberOnly255X.load() : 0; }

// [rules] --------------------------------------------------------------------------------

void setOptionOutputSendBS(int state, int value) {
    if (!validState(state)) return;
    const int stored = state == 0 ? value : (value == 1 ? 1 : 0);
    const int row = editedRow();
    OptionOutputSendBSX[state][row] = stored;
    if (stored != 0) sendLine(OptionOutputSendBSXstr[state][row].get());
}

void setOptionOutputXSendBS(int state, int value) {
    if (!validState(state)) return;
    const int stored = value == 1 ? 1 : 0;
    const int row = editedRow();
    BSConditionEX[state][row] = stored;
    if (stored != 0) sendLine(OptionOutputSendBSEXstr[state][row].get());
}

void setNumberOutputXSendBS(int state, int value) {
    if (!validState(state)) return;
    BSNumberOutoutEX[state][editedRow()] = value == 1 ? 1 : 0;
}

void setOptionOutputXXSendBS(int state, int value) {
    if (!validState(state) || !serialOutputEdition().thirdRuleSet) return;
    const int stored = state == 0 ? value : (value == 1 ? 1 : 0);
    const int row = editedRow();
    OptionOutputXXSendBSX[state][row] = stored;
    if (stored != 0) sendLine(OptionOutputXXSendBSXstr[state][row].get());
}

int getOptionOutputSendBS(int state) {
    return validState(state) ? OptionOutputSendBSX[state][editedRow()].load() : 0;
}

int getOptionOutputXXSendBS(int state, int row) {
    if (!validState(state) || row < 0 || row >= kOutputRows) return 0;
    return OptionOutputXXSendBSX[state][row];
}

void sendBSStr(int state, const std::string& text) {
    if (validState(state)) OptionOutputSendBSXstr[state][editedRow()].store(text);
}
void sendBSXStr(int state, const std::string& text) {
    if (validState(state)) OptionOutputSendBSEXstr[state][editedRow()].store(text);
}
void sendXXBSStr(int state, const std::string& text) {
    if (validState(state)) OptionOutputXXSendBSXstr[state][editedRow()].store(text);
}
void sendBSInt(int state, int number) {
    if (validState(state)) OptionOutputSendBSXint[state][editedRow()] = number;
}
void DelayTimeStr(int milliseconds) { DelayTimeSendStringX = milliseconds; }

void setpopupBSCondition(int state, int code) {
    if (validState(state)) BSConditionX[state][editedRow()] = code;
}
int getpopupBSCondition(int state) { return validState(state) ? BSConditionX[state][editedRow()].load() : 0; }

void setReturnChar(int value) {
    setReturnCharX = value;
    logf("setReturnChar = %d \n", value);
}

void setNewLineChar(int value) {
    setNewLineCharX = value;
    logf("setNewLineChar = %d \n", value);
}

int getReturnChar() { return setReturnCharX; }
int getNewLineChar() { return setNewLineCharX; }

void setpopupBrainChannel(int row) {
    if (row < 0 || row >= kOutputRows) return;  // the tables have twelve rows
    brainChannelX = row;
    for (int n = 0; n < kBrainStates; ++n) setOptionOutputSendBS(n, OptionOutputSendBSX[n][row]);
    if (serialOutputEdition().thirdRuleSet)
        for (int n = 0; n < kBrainStates; ++n) setOptionOutputXXSendBS(n, OptionOutputXXSendBSX[n][row]);
    for (int n = 0; n < kBrainStates; ++n) setOptionOutputXSendBS(n, BSConditionEX[n][row]);
    for (int n = 0; n < kBrainStates; ++n) setNumberOutputXSendBS(n, BSNumberOutoutEX[n][row]);
    for (int n = 0; n < kBrainStates; ++n) setpopupBSCondition(n, BSConditionX[n][row]);
    if (auto& refresh = outputModeWindowHooks().refresh) refresh();
}

void applySerialRuleDefaults() {
    for (int n = 0; n < kBrainStates; ++n)
        for (int r = 0; r < kOutputRows; ++r) {
            OptionOutputSendBSX[n][r] = 0;
            OptionOutputSendBSXint[n][r] = 13;
            BSConditionX[n][r] = 2;
            OptionOutputSendBSXstr[n][r].store("string" + std::to_string(n));
            BSConditionEX[n][r] = 0;
            OptionOutputSendBSEXstr[n][r].store("stringX" + std::to_string(n));
            BSNumberOutoutEX[n][r] = 0;
            if (serialOutputEdition().thirdRuleSet) {
                OptionOutputXXSendBSX[n][r] = 0;
                OptionOutputXXSendBSXstr[n][r].store("w");
            }
        }
    for (int n = 0; n < kBrainStates; ++n) setpopupBSCondition(n, 2);
}
