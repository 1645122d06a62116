// The sound instances' serial output on pseudo-terminals: the rule engine's lines (each
// rule text and each value line a line of its own), the rule switches, lines that end
// themselves on port 1 only, the reports, the output loops, the motion device's commands,
// and whole lines while the engine and the main thread write at once.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <sstream>
#include <thread>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/serial_layer.h"
#include "desktop/output/output_hooks.h"
#include "tests/instances/edition_scope.h"
#include "tests/output/motion_fixture.h"

namespace {

using instances::Build;

class InstanceOutput : public SerialOutputTest {
  protected:
    EditionScope edition{Build::xelosoundC};

    void SetUp() override {
        // A launch earlier in the same process leaves the program's output loops running:
        // they would run the engine beside this test's own passes.
        AMInputStream::sharedAMInputStream().stopThreads();
        SerialOutputTest::SetUp();
        applySerialRuleDefaults();  // the instance's defaults
        DelayTimeSendStringX = 7;
    }
    // One engine pass on a thread of its own, as on the serial-output thread.
    static void pass() {
        std::thread([] { needupdateSerialOutNotification(); }).join();
    }
    static void value(int row, int state, float v) {
        (row < 4 ? peakSWfftCount : peakSWcoherenceCount)[row][state][0].level = v;
    }
};

TEST_F(InstanceOutput, EachChosenTextAndEachValueLineIsALineOfItsOwn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int row, state, code, number;
        float v;
        bool ruleOn, elseOn, valueOn;
        const char* lines;
    } cases[] = {
        {"13.0 is not above 13", 0, 2, 2, 13, 13.0f, true, true, true, "stringX2\r:CH0BS2=13:\r"},
        {"13.0, no else", 0, 2, 2, 13, 13.0f, true, false, false, ""},
        {"13.5 is above 13", 0, 2, 2, 13, 13.5f, true, true, true, "string2\r:CH0BS2=13:\r"},
        {"within 1 of 13", 0, 2, 6, 13, 13.9f, true, true, false, "string2\r"},
        {"14.0 is not within 1", 0, 2, 6, 13, 14.0f, true, true, false, "stringX2\r"},
        {"12.0 is not within 1", 0, 2, 6, 13, 12.0f, true, true, false, "stringX2\r"},
        {"within 5: 8.5", 3, 0, 8, 13, 8.5f, true, true, false, "string0\r"},
        {"within 5: 17.5", 3, 0, 8, 13, 17.5f, true, true, false, "string0\r"},
        {"8.0 is not within 5", 3, 0, 8, 13, 8.0f, true, true, false, "stringX0\r"},
        {"18.0 is not within 5", 3, 0, 8, 13, 18.0f, true, true, false, "stringX0\r"},
        {"not a number differs", 5, 8, 1, 13, nan, true, true, false, "string8\r"},
        {"not a number is not above", 5, 8, 2, 13, nan, true, true, false, "stringX8\r"},
        {"code 11: the value line only", 9, 4, 11, 13, 20.0f, true, true, true, ":CH9BS4=20:\r"},
        {"else on every pass, rule off", 1, 1, 2, 13, 50.0f, false, true, false, "stringX1\r"},
        {"7.9", 2, 3, 2, 13, 7.9f, false, false, true, ":CH2BS3=07:\r"},
        {"-0.5", 2, 3, 2, 13, -0.5f, false, false, true, ":CH2BS3=00:\r"},
        {"-3.2", 2, 3, 2, 13, -3.2f, false, false, true, ":CH2BS3=-3:\r"},
        {"row 10 is not evaluated", 10, 2, 2, 0, 0.0f, true, true, true, ""},
        {"row 11 is not evaluated", 11, 2, 2, 0, 0.0f, true, true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        applySerialRuleDefaults();
        clearCounts();
        openPort(0);
        SerialOutX = 1;
        OptionOutputSendBSX[c.state][c.row] = c.ruleOn ? 1 : 0;
        BSConditionX[c.state][c.row] = c.code;
        OptionOutputSendBSXint[c.state][c.row] = c.number;
        BSConditionEX[c.state][c.row] = c.elseOn ? 1 : 0;
        BSNumberOutoutEX[c.state][c.row] = c.valueOn ? 1 : 0;
        if (c.row < kCountRows) value(c.row, c.state, c.v);
        pauses.clear();
        log.clear();
        pass();
        const std::string out = written(0);
        EXPECT_EQ(out, c.lines);
        const size_t lines = size_t(std::count(out.begin(), out.end(), '\r'));
        EXPECT_EQ(pauses, std::vector<int>(lines, 7)) << "each line with its pause";
        if (c.valueOn && lines > 0) {
            EXPECT_NE(log.text().find(out.substr(out.find(":CH"), 11) + "\n"), std::string::npos)
                << "value lines are also printed";
        }
        AMSerialPort::sharedAMSerialPort().CloseSerialOutPort(-1, 0);
    }
}

TEST_F(InstanceOutput, EachBrainStateComparesWithItsOwnNumber) {
    openPort(0);
    SerialOutX = 1;
    for (int n : {0, 6}) {
        OptionOutputSendBSX[n][0] = 1;
        value(0, n, 10.0f);
    }
    OptionOutputSendBSXint[0][0] = 5;
    OptionOutputSendBSXint[6][0] = 20;
    log.clear();
    pass();
    EXPECT_EQ(written(0), "string0\r");
    BSNumberOutoutEX[6][0] = 1;
    pass();
    EXPECT_EQ(written(0), "string0\r:CH0BS6=10:\r");
    EXPECT_NE(log.text().find(":CH0BS6=10:\n"), std::string::npos);
}

TEST_F(InstanceOutput, TheFirstPassResetsAndSendsNothingAndOutputOffSendsNothing) {
    openPort(0);
    firstTimeneedupdateSerialOutNotification = 1;
    SerialOutX = 1;
    OptionOutputSendBSX[2][0] = 1;
    OptionOutputSendRawdataX = 1;
    setReturnCharX = 0;
    pass();
    EXPECT_EQ(written(0), "");
    EXPECT_EQ(SerialOutX, 0);
    EXPECT_EQ(OptionOutputSendBSX[2][0], 0);
    EXPECT_EQ(OptionOutputSendRawdataX, 0);
    EXPECT_EQ(setReturnCharX, 1);
    EXPECT_EQ(firstTimeneedupdateSerialOutNotification, 0);

    // Output off: not even the reports.
    OptionOutputSendBSX[2][0] = 1;
    OptionOutputSendRawdataX = OptionOutputSendCoherenceX = OptionOutputSendLRCoherenceX = 1;
    pass();
    EXPECT_EQ(written(0), "");
}

TEST_F(InstanceOutput, RuleSwitchesSendTheirTextsAtOnceWhateverTheOutputSwitch) {
    openPort(0);
    SerialOutX = 0;
    const int row = 3;
    OptionOutputSendBSX[4][row] = 1;
    OptionOutputSendBSX[1][row] = 1;
    BSConditionEX[2][row] = 1;
    BSConditionEX[0][row] = 1;
    OptionOutputXXSendBSX[0][row] = 1;  // a third set this build does not have
    OptionOutputXXSendBSXstr[0][row].store("w");
    setpopupBrainChannel(row);
    EXPECT_EQ(brainChannelX, row);
    EXPECT_EQ(written(0), "string1\rstring4\rstringX0\rstringX2\r");

    setOptionOutputSendBS(0, 2);
    EXPECT_EQ(OptionOutputSendBSX[0][row], 2);
    setOptionOutputSendBS(1, 2);
    EXPECT_EQ(OptionOutputSendBSX[1][row], 0);
    setOptionOutputXSendBS(5, 1);
    setOptionOutputSendBS(6, 0);
    EXPECT_EQ(written(0), "string0\rstringX5\r") << "on sends once, off sends nothing";
    setOptionOutputXXSendBS(0, 1);
    EXPECT_EQ(written(0), "");
}

TEST_F(InstanceOutput, LaunchDefaultsHaveTwoRuleSets) {
    OptionOutputXXSendBSXstr[3][7].store("");
    openfromFileOutputPortX = 0;
    applyOutputDefaultsAtLaunch();
    for (int r = 0; r < kOutputRows; ++r)
        for (int n = 0; n < kBrainStates; ++n) {
            ASSERT_EQ(OptionOutputSendBSX[n][r], 0);
            ASSERT_EQ(BSConditionEX[n][r], 0);
            ASSERT_EQ(BSNumberOutoutEX[n][r], 0);
            ASSERT_EQ(BSConditionX[n][r], 2);
            ASSERT_EQ(OptionOutputSendBSXint[n][r], 13);
            ASSERT_EQ(OptionOutputSendBSXstr[n][r].get(), "string" + std::to_string(n));
            ASSERT_EQ(OptionOutputSendBSEXstr[n][r].get(), "stringX" + std::to_string(n));
        }
    EXPECT_EQ(OptionOutputXXSendBSXstr[3][7].get(), "") << "no \"w\" texts";
    EXPECT_EQ(DelayTimeSendStringX, 0);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(OutportBPS[p], 2);
        EXPECT_EQ(OutportParity[p], 0);
        EXPECT_EQ(OutportDatabit[p], 2);
        EXPECT_EQ(OutportCTSflowControl[p], 0);
    }
    // The value line has one form: the number-only switches left on do nothing.
    setSendNumberOnly255X = 1;
    EXPECT_EQ(BSstringSendWithFormat(4, 1, 9), ":CH4BS1=09:");
}

TEST_F(InstanceOutput, APort1LineEndsItselfAndGoesNowhereElse) {
    // A device port that would take port 1's texts in the main build.
    std::string device;
    setDevicePortAccess({[] { return true; },
                         [&](const void* b, size_t n) {
                             device.append(static_cast<const char*>(b), n);
                             return ssize_t(n);
                         }});
    AMSerialPort& sp = AMSerialPort::sharedAMSerialPort();
    struct Case {
        int cr, lf;
        const char* bytes;
    } cases[] = {{1, 0, "abc\r"}, {0, 0, "abc"}, {1, 1, "abc\r\n"}, {0, 1, "abc\n"}};
    openPort(0);
    for (const auto& c : cases) {
        setReturnCharX = c.cr;
        setNewLineCharX = c.lf;
        pauses.clear();
        sp.sendSerialOutBS("abc");
        sp.sendSerialOutBSX();  // finishes nothing here
        EXPECT_EQ(written(0), c.bytes);
        EXPECT_EQ(pauses, std::vector<int>{7});
        EXPECT_EQ(Output1SendTextStr.get(), "abc");
    }
    sp.CloseSerialOutPort(-1, 0);
    setReturnCharX = 1;
    pauses.clear();
    log.clear();
    sp.sendSerialOutBS("abc");
    EXPECT_EQ(pauses, std::vector<int>{7}) << "the pause is kept while the port is closed";
    EXPECT_EQ(device, "");
    EXPECT_EQ(log.text().find("Error writing"), std::string::npos);
    sp.sendSerialOutText1("typed");
    sp.sendAndReadSerial1();
    EXPECT_EQ(device, "");
    EXPECT_FALSE(serialOutRouteOpen());
}

TEST_F(InstanceOutput, ReportLinesEndWithTheirLastPiece) {
    AMSerialPort& sp = AMSerialPort::sharedAMSerialPort();
    sp.putIntToBuffer(1, 0, 11);
    sp.putIntToBuffer(1, 1, 22);
    openPort(0);
    sp.getAndOutRawData(1, 2, 4);
    EXPECT_EQ(written(0), "0011,0011,0011,0022,;\r");

    sp.OutputSendLRCoherence(5, 0);
    const std::string report = written(0);
    EXPECT_EQ(report.find("::EYE"), std::string::npos) << "no header for label form 5";
    EXPECT_NE(report.find("LEFT  PEAK ::"), std::string::npos);
    EXPECT_NE(report.find("\rRIGHT PEAK ::"), std::string::npos);
    EXPECT_NE(report.find("\rREL COHEREN::"), std::string::npos);
    sp.OutputSendLRCoherence(0, 1);
    EXPECT_NE(written(0).find("::EYE;DEL;THE;ALP;BEL;BEM;BEH;GAM;ACN;\r"), std::string::npos);
}

TEST_F(InstanceOutput, TheBrainStateLoopRunsTheEngineOnlyWhilePort1IsOpen) {
    AMInputStream& stream = AMInputStream::sharedAMInputStream();
    auto kept = stream.hooks;
    int passes = 0;
    stream.hooks.needupdateSerialOutNotification = [&] { ++passes; };
    stream.hooks.getSerialOutputTiming = [] { return 9; };
    ::openPort = 1;  // only the acquisition port
    EXPECT_EQ(stream.serialOutPass(), 1000000);
    EXPECT_EQ(passes, 0);
    ::openPort = 0;
    openPort(0);
    EXPECT_EQ(stream.serialOutPass(), 1000000) << "index 9: 1 s";
    EXPECT_EQ(passes, 1);
    stream.hooks.getSerialOutputTiming = [] { return 6; };
    EXPECT_EQ(stream.serialOutPass(), 10000);
    setPauseX = 1;
    stream.serialOutPass();
    EXPECT_EQ(passes, 2) << "not while paused";
    setPauseX = 0;
    stream.hooks = kept;
    const auto motion = serialLayerEdition().motionOutPeriods;
    EXPECT_EQ(std::vector<int64_t>(motion.begin(), motion.end()),
              (std::vector<int64_t>{2000000, 1000000, 500000, 333000, 250000, 200000, 100000, 10000}));
}

// The engine at its shortest period with 180 lines a pass while the main thread switches
// rules, each switch sending its text: every line arrives whole. Then port 1 closes while
// the engine goes on: the close waits for the line being written, and nothing is written
// once it is closed.
TEST_F(InstanceOutput, LinesFromTheEngineAndTheSwitchesArriveWhole) {
    DelayTimeSendStringX = 0;
    setOutputPause(nullptr);
    openPort(0);
    SerialOutX = 1;
    for (int r = 0; r < kEvaluatedRows; ++r)
        for (int n = 0; n < kBrainStates; ++n) {
            OptionOutputSendBSX[n][r] = 1;
            BSConditionX[n][r] = 4;  // 0 >= 0: every rule fires
            OptionOutputSendBSXint[n][r] = 0;
            BSNumberOutoutEX[n][r] = 1;
            OptionOutputSendBSXstr[n][r].store("rule-" + std::to_string(r) + "-" + std::to_string(n));
        }
    std::atomic<bool> stop{false};
    std::string received;
    std::thread reader([&] {
        char buf[8192];
        while (!stop || platform::serial::waitReadable(pty[0].master(), 0.2)) {
            if (!platform::serial::waitReadable(pty[0].master(), 0.01)) continue;
            const ssize_t n = platform::serial::readSome(pty[0].master(), buf, sizeof buf);
            if (n > 0) received.append(buf, size_t(n));
        }
    });
    std::atomic<int> passes{0};
    std::thread engine([&] {
        while (!stop) {
            needupdateSerialOutNotification();
            ++passes;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    brainChannelX = 11;  // a row the engine does not read
    for (int i = 0; i < 300; ++i) setOptionOutputSendBS(i % 9, i % 2);
    while (passes < 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    AMSerialPort::sharedAMSerialPort().CloseSerialOutPort(-1, 0);
    const int closedAt = passes;
    while (passes < closedAt + 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    engine.join();
    reader.join();

    // A whole line is a rule text "rule-R-N", a value line ":CHRBSN=00:" or a switch's
    // "stringN".
    auto whole = [](const std::string& l) {
        auto digit = [&](size_t i) { return i < l.size() && l[i] >= '0' && l[i] <= '9'; };
        if (l.size() == 8 && l.compare(0, 5, "rule-") == 0) return digit(5) && l[6] == '-' && digit(7);
        if (l.size() == 11 && l.compare(0, 3, ":CH") == 0)
            return digit(3) && l.compare(4, 2, "BS") == 0 && digit(6) && l.compare(7, 4, "=00:") == 0;
        return l.size() == 7 && l.compare(0, 6, "string") == 0 && digit(6);
    };
    std::istringstream lines(received);
    int count = 0;
    for (std::string line; std::getline(lines, line, '\r');) {
        ASSERT_TRUE(whole(line)) << "a broken line: \"" << line << "\"";
        ++count;
    }
    EXPECT_GE(count, 5 * 180);
    EXPECT_EQ(received.back(), '\r');
    EXPECT_EQ(log.text().find("Error writing to modem sendSerialOutBS"), std::string::npos)
        << "a closed port is not written to";
}

class InstanceMotions : public MotionTest {
  protected:
    EditionScope edition{Build::xelosoundC};
};

TEST_F(InstanceMotions, FrontAndBackSendTheDeviceCommandsAndExcludeEachOther) {
    BackState = 1;
    EXPECT_EQ(pressOffMain([](Controller& c) { c.setFrontButton(1); }), "ALE\rAHB\r");
    EXPECT_EQ(waits, (std::vector<int>{50, 100, 50}));
    EXPECT_EQ(BackState, 0);
    EXPECT_EQ(FrontState, 1);
    EXPECT_EQ(moveModeSelect, 2);
    EXPECT_EQ(pressOffMain([](Controller& c) { c.setBackButton(1); }), "ALB\rAHE\r");
    EXPECT_EQ(moveModeSelect, 4);
    EXPECT_EQ(pressOffMain([](Controller& c) { c.setBackButton(0); }), "ALE\r");
    EXPECT_EQ(patterns.back(), 1);
}

TEST_F(InstanceMotions, StopSendsEveryOffAndEndsAFlight) {
    for (int flying : {1, 0}) {
        SCOPED_TRACE(flying);
        waits.clear();
        FlyState = flying;
        FrontState = LeftState = 1;
        const std::string expected = flying ? "ALB\rALC\rALD\rALE\rAHF50000\r" : "ALB\rALC\rALD\rALE\r";
        EXPECT_EQ(pressOffMain([](Controller& c) { c.setStopButton(1); }), expected);
        std::vector<int> gaps{50, 100, 100, 100, 100};
        if (flying) gaps.push_back(50);
        EXPECT_EQ(waits, gaps);
        EXPECT_EQ(FlyState, 0);
        EXPECT_EQ(StopSate, 1);
        EXPECT_EQ(FrontState + LeftState + RightState + BackState, 0);
        EXPECT_EQ(moveModeSelect, 5);
    }
}

}  // namespace
