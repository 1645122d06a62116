#include <cmath>
#include <limits>

#include "tests/output/serial_fixture.h"

namespace {

class Rules : public SerialOutputTest {
  protected:
    void SetUp() override {
        SerialOutputTest::SetUp();
        openPort(0);
        SerialOutX = 1;
    }
    // One rule of row 0, BS1 with the number 13.
    static void rule(int condition, int send = 1, int elseOn = 0, int numberOn = 0) {
        BSConditionX[1][0] = condition;
        OptionOutputSendBSX[1][0] = send;
        BSConditionEX[1][0] = elseOn;
        BSNumberOutoutEX[1][0] = numberOn;
    }
    static void value(int row, int state, float v) {
        (row < 4 ? peakSWfftCount : peakSWcoherenceCount)[row][state][0].level = v;
    }
    std::string pass() {
        needupdateSerialOutNotification();
        return written(0);
    }
};

}  // namespace

TEST_F(Rules, ConditionsCompareTheValueWithTheRuleNumber) {
    struct Case {
        int condition;
        float v;
        bool holds;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0, 13, true},     {0, 13.5f, false}, {1, 13, false},    {1, nan, true},  {2, 13, false},
        {2, 13.5f, true},  {3, 12.9f, true},  {3, 13, false},    {4, 13, true},   {5, 13, true},
        {5, 13.1f, false}, {6, 12.5f, true},  {6, 14, false},    {6, 12, false},  {7, 14.9f, true},
        {8, 17.9f, true},  {9, 3.5f, true},   {10, 32.9f, true}, {10, 33, false}, {11, 13, false},
        {-1, 13, false},
    };
    for (const auto& c : cases) {
        rule(c.condition);
        value(0, 1, c.v);
        EXPECT_EQ(pass(), c.holds ? "string1\r" : "") << "condition " << c.condition << " v " << c.v;
    }
}

TEST_F(Rules, ValueFormsOfNumberLines) {
    struct Case {
        float v;
        int only63, only255, suffixOn;
        std::string line;
    };
    const Case cases[] = {
        {20.6f, 0, 1, 0, "string180\r"},
        {20.6f, 0, 1, 1, "string180w\r"},
        {20.6f, 0, 0, 0, "string1:CH0BS1=20:\r"},
        {20.6f, 0, 0, 1, "string1:CH0BS1=20:w\r"},
        {63, 0, 1, 0, "string1252\r"},
        {64, 0, 1, 0, "string1255\r"},
        {70, 0, 1, 0, "string1255\r"},
        {70, 1, 0, 0, "string170\r"},
        {70, 1, 1, 0, "string1255\r"},  // both on: the 255 form wins
        {13.5f, 0, 0, 0, "string1:CH0BS1=13:\r"},
    };
    for (const auto& c : cases) {
        rule(2, 1, 0, 1);
        setSendNumberOnly63X = c.only63;
        setSendNumberOnly255X = c.only255;
        OptionOutputXXSendBSX[1][0] = c.suffixOn;
        value(0, 1, c.v);
        EXPECT_EQ(pass(), c.line) << c.v << " " << c.only63 << c.only255 << c.suffixOn;
    }
    EXPECT_EQ(OutputBSendTextStr(), "string1:CH0BS1=13:");
    EXPECT_EQ(Output1SendTextStr.get(), "string1:CH0BS1=13:");
    EXPECT_EQ(BSstringSendWithFormat(0, 1, 5), ":CH0BS1=05:");
    EXPECT_EQ(BSstringSendWithFormat(0, 1, -5), ":CH0BS1=-5:");
}

TEST_F(Rules, ElseTextsAndThePlaceholder) {
    value(0, 1, 5);
    rule(2, 0, 1, 0);  // send switch off, else on: the else text on every pass
    EXPECT_EQ(pass(), "stringX1\r");
    EXPECT_EQ(pass(), "stringX1\r");
    rule(2, 1, 0, 1);  // fails, no else, number switch on: "?" and the value
    EXPECT_EQ(pass(), "?20\r");
    rule(11, 1, 1, 1);  // an unknown condition chooses no text, but the value still goes
    EXPECT_EQ(pass(), "?20\r");
    // A rule text that reads "?" is a chosen text.
    rule(3, 1);
    OptionOutputSendBSXstr[1][0].store("?");
    EXPECT_EQ(pass(), "?\r");
}

TEST_F(Rules, RowsStatesAndTablesInOrder) {
    setSendNumberOnly255X = 0;
    for (int n = 0; n < 9; ++n) {
        OptionOutputSendBSX[n][2] = 1;
        BSNumberOutoutEX[n][2] = 1;
        value(2, n, 14 + n);
    }
    OptionOutputSendBSX[8][7] = 1, BSNumberOutoutEX[8][7] = 1;
    value(7, 8, 42);
    peakSWfftCount[7][8][0].level = 1;  // rows 4..9 read the coherence table
    for (int row : {10, 11})
        OptionOutputSendBSX[0][row] = BSConditionEX[0][row] = BSNumberOutoutEX[0][row] = 1;
    std::string expected;
    for (int n = 0; n < 9; ++n)
        expected += "string" + std::to_string(n) + ":CH2BS" + std::to_string(n) + "=" +
                    std::to_string(14 + n) + ":\r";
    expected += "string8:CH7BS8=42:\r";
    EXPECT_EQ(pass(), expected);
}

TEST_F(Rules, ReportsComeFirstAndNothingGoesWhileTheOutputIsOff) {
    OptionOutputSendRawdataX = 1;
    ploop = 2;
    rule(2);
    value(0, 1, 20);
    EXPECT_EQ(pass(), "R1::00000000002::0049,0049,;\rR2::00000000002::0000,0000,;\rstring1\r");
    SerialOutX = 0;
    ploop = 4;
    EXPECT_EQ(pass(), "");
}

TEST_F(Rules, TheFirstPassResetsUnlessSettingsWereReadFromAFile) {
    rule(2);
    value(0, 1, 20);
    OptionOutputXXSendBSX[4][11] = 1;
    OptionOutputFormatX = 0;
    firstTimeneedupdateSerialOutNotification = 1;
    openfromFileOutputPortX = 1;
    EXPECT_EQ(pass(), "string1\r");
    EXPECT_EQ(firstTimeneedupdateSerialOutNotification, 1);

    openfromFileOutputPortX = 0;
    setReturnCharX = 0;
    EXPECT_EQ(pass(), "");
    EXPECT_EQ(SerialOutX, 0);
    EXPECT_EQ(OptionOutputSendBSX[1][0], 0);
    EXPECT_EQ(OptionOutputXXSendBSX[4][11], 0);
    EXPECT_EQ(OptionOutputFormatX, 2);
    EXPECT_EQ(setReturnCharX, 1);
    EXPECT_EQ(firstTimeneedupdateSerialOutNotification, 0);
    // A later pass sends once the output and a rule are switched on again.
    SerialOutX = 1;
    OptionOutputSendBSX[1][0] = 1;
    EXPECT_EQ(pass(), "string1\r");
}

TEST_F(Rules, SelectingARowSendsItsSwitchedOnTexts) {
    SerialOutX = 0;  // the window's sends do not depend on the main switch
    OptionOutputSendBSX[3][6] = 1;
    BSConditionEX[5][6] = 1;
    OptionOutputXXSendBSX[2][6] = 1;
    DelayTimeSendStringX = 3;
    setpopupBrainChannel(6);
    EXPECT_EQ(written(0), "string3\rw\rstringX5\r");
    EXPECT_EQ(pauses, (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(brainChannelX, 6);

    // Editing while row 6 is shown changes row 6 only.
    sendBSStr(3, "new text");
    sendBSInt(3, 40);
    setpopupBSCondition(2, 11);
    EXPECT_EQ(OptionOutputSendBSXstr[3][6].get(), "new text");
    EXPECT_EQ(OptionOutputSendBSXstr[3][5].get(), "string3");
    EXPECT_EQ(OptionOutputSendBSXint[3][6], 40);
    EXPECT_EQ(getpopupBSCondition(2), 11);
    sendBSXStr(0, std::string(600, 'x'));
    EXPECT_EQ(OptionOutputSendBSEXstr[0][6].get().size(), 511u);
    setpopupBrainChannel(12);  // not a row: ignored
    EXPECT_EQ(brainChannelX, 6);

    written(0);
    setOptionOutputSendBS(2, 1);  // switching a rule on sends its text at once
    EXPECT_EQ(written(0), "string2\r");
    setOptionOutputSendBS(2, 2);  // BS1..BS8 store 1 only for 1
    EXPECT_EQ(OptionOutputSendBSX[2][6], 0);
    setOptionOutputSendBS(0, 2);  // BS0 stores the value as it is
    EXPECT_EQ(OptionOutputSendBSX[0][6], 2);
    EXPECT_EQ(written(0), "string0\r");
}

TEST_F(Rules, OpeningTheOutputModeWindowTheFirstTime) {
    firstTimesetOptionModeQ = 1;
    OptionOutputSendBSX[1][0] = 1;
    OptionOutputFormatX = 0;
    BSConditionEX[4][0] = 1;
    setOptionModeQ();
    EXPECT_EQ(written(0), "stringX4\r");  // rules were cleared; the else switch stays
    EXPECT_EQ(SerialOutX, 0);
    EXPECT_EQ(OptionOutputFormatX, 2);
    EXPECT_EQ(OptionOutputSendBSX[1][0], 0);
    EXPECT_EQ(firstTimesetOptionModeQ, 0);

    // Later openings send every switched-on rule of the row twice, then the else texts.
    OptionOutputSendBSX[1][0] = 1;
    setOptionModeQ();
    EXPECT_EQ(written(0), "string1\rstring1\rstringX4\r");
}

TEST_F(Rules, AllOffClearsTheShownRowAndTheMainSwitch) {
    brainChannelX = 5;
    OptionOutputSendBSX[2][5] = OptionOutputSendBSX[2][4] = 1;
    OptionOutputSendRawdataX = OptionOutputSendLRCoherenceX = 1;
    OptionOutput64X = 1;
    setSetAllOutputOFFSetup();
    EXPECT_EQ(OptionOutputSendBSX[2][5], 0);
    EXPECT_EQ(OptionOutputSendBSX[2][4], 1);
    EXPECT_EQ(OptionOutputSendRawdataX + OptionOutputSendLRCoherenceX + SerialOutX, 0);
    EXPECT_EQ(OptionOutput64X, 1);
}

TEST(OutputSettings, PortWindowEditsOnePortAtATime) {
    platform::LogCapture log;
    firstTimesetOptionPort1Q = firstTimesetOptionPort2Q = 1;
    OutportBPS[0] = 3;  // as a brain note might have set it
    setOptionPortQ(1);
    EXPECT_EQ(OutportBPS[0], 2) << "the first opening of a port gives it the defaults";
    setpopupOutportBPS(5);
    setOptionOutputData7bit(1);
    setOptionOutputEvenParity(1);
    setOptionOutputCTSflowON(1);
    setOptionOutputCTSflowOFF(0);  // a box switched off changes nothing
    setOptionPortQ(2);
    setpopupOutportBPS(6);
    EXPECT_EQ(getpopupOutportBPS(0), 5);
    EXPECT_EQ(getOutportDatabit(0), 1);
    EXPECT_EQ(getOutportParity(0), 2);
    EXPECT_EQ(getOutportCTSflowControl(0), 1);
    EXPECT_EQ(getpopupOutportBPS(1), 6);
    SetToDefaultPortSetup();
    EXPECT_EQ(getpopupOutportBPS(1), 2);
    EXPECT_EQ(getpopupOutportBPS(0), 5);
    CloseOptionPortSetup();
    setpopupOutportBPS(7);
    setOptionOutputData6bit(1);
    EXPECT_EQ(getpopupOutportBPS(0), 5);
    EXPECT_EQ(getpopupOutportBPS(1), 2);
    EXPECT_EQ(getOutportDatabit(1), 2);
    setOptionPortQ(1);  // not the first time: the port keeps its values
    EXPECT_EQ(getpopupOutportBPS(0), 5);
    EXPECT_NE(log.text().find("setOptionOutputData7bit = 1 OutportDatabit = 1\n"), std::string::npos);
    CloseOptionPortSetup();
    for (int c = 0; c < 3; ++c)
        OutportBPS[c] = 2, OutportDatabit[c] = 2, OutportParity[c] = 0, OutportCTSflowControl[c] = 0;
}

TEST(OutputSettings, ModeSwitchesAndPeriods) {
    platform::LogCapture log;
    setOptionOutputFormat(2, 0);  // a box clicked off still chooses its format
    EXPECT_EQ(OptionOutputFormatX, 1);
    setOptionBrainRhythmFormat(2, 0);
    EXPECT_EQ(OptionBrainRhythmFormatX, 1);
    setOptionOutputSendCoherence(2);
    EXPECT_EQ(OptionOutputSendCoherenceX, 0);
    setSerialOutputON(5);
    EXPECT_EQ(SerialOutX, 1);
    setSerialOutputON(0);
    EXPECT_EQ(
        log.text(),
        "setSerialOutputON state BS MAIN 5 SerialOutX1\nsetSerialOutputON state BS MAIN 0 SerialOutX0\n");
    DelayTimeStr(25);
    EXPECT_EQ(DelayTimeSendStringX, 25);
    DelayTimeStr(0);
    for (auto [index, period] :
         std::vector<std::pair<int, double>>{{0, 4}, {2, 1}, {4, 0.333}, {10, 0.01}, {11, 1}, {-1, 1}})
        EXPECT_EQ(serialOutputPeriodSeconds(index), period) << index;
    OptionOutputFormatX = 2;
    OptionBrainRhythmFormatX = 0;
}
