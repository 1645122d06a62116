#include <map>

#include "tests/output/serial_fixture.h"

namespace {

// Band values by the band's low limit (the same for every line unless set per source).
class FakeReports : public ReportSource {
  public:
    std::map<float, float> left, right, coherence;
    std::map<int, double> bins;
    std::vector<int> pairs;
    float bandPeak(int source, float lowF, float) override { return (source == 0 ? left : right)[lowF]; }
    float bandCoherence(int source, float lowF, float) override {
        EXPECT_EQ(source, 4);
        return coherence[lowF];
    }
    double coherenceAt(int pair, int bin) override {
        pairs.push_back(pair);
        return bins[bin];
    }
};

class Reports : public SerialOutputTest {
  protected:
    void SetUp() override {
        SerialOutputTest::SetUp();
        setReportSource(&fake);
        openPort(0);
    }
    FakeReports fake;
};

std::string values(AMSerialPort& sp, int buffer, int from, int to) {
    std::string s;
    char buf[16];
    for (int i = from; i < to; ++i) {
        std::snprintf(buf, sizeof buf, "%04d,", sp.getIntFromBuffer(buffer, i));
        s += buf;
    }
    return s;
}

}  // namespace

TEST_F(Reports, RawReportCarriesTheSamplesSinceTheLastOne) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    for (int i = 0; i < 16000; ++i) {
        sp.putIntToBuffer(0, i, i % 50);
        sp.putIntToBuffer(1, i, (i % 300) - 100);
    }
    ploopZA = 12000;
    ploop = 12800;
    sp.OutputSendRawdata(2);
    EXPECT_EQ(written(0), "R1::00000012800::" + values(sp, 0, 12000, 12800) + ";\r" +
                              "R2::00000012800::" + values(sp, 1, 12000, 12800) + ";\r");
    EXPECT_EQ(ploopZA, 12800);

    ploop = 15000;  // at most 1024 samples: 13976..14999
    sp.OutputSendRawdata(0);
    EXPECT_EQ(written(0), "R1::00000015000::" + values(sp, 0, 13976, 15000) + ";\r" +
                              "R2::00000015000::" + values(sp, 1, 13976, 15000) + ";\r");

    ploop = 100;  // the index went back: no values
    sp.OutputSendRawdata(0);
    EXPECT_EQ(written(0), "R1::00000000100::;\rR2::00000000100::;\r");
    EXPECT_EQ(values(sp, 1, 12000, 12001), "-100,");
}

TEST_F(Reports, CoherenceReportCarries32Or64ValuesOfPairOne) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    ploop = 65 * 120;
    fake.bins[0] = 87.9;
    fake.bins[1] = 100;
    fake.bins[63] = 5;
    sp.OutputSendCoherence(2);
    std::string tail;
    for (int k = 2; k < 32; ++k) tail += "000,";
    EXPECT_EQ(written(0), "CA::00:01:05.00::087,100," + tail + ";\r");
    OptionOutput64X = 1;
    sp.OutputSendCoherence(2);
    std::string tail64;
    for (int k = 2; k < 63; ++k) tail64 += "000,";
    EXPECT_EQ(written(0), "CA::00:01:05.00::087,100," + tail64 + "005,;\r");
    EXPECT_EQ(fake.pairs, std::vector<int>(96, 0));
    EXPECT_NE(log.text().find("00:01:05.00\n"), std::string::npos);
}

TEST_F(Reports, TimeTextOfTheCurrentSample) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    SampleSpeed = 256;
    ploop = 256 * (2 * 3600 + 3 * 60 + 4) + 255;
    EXPECT_EQ(sp.getcurrentTimePointTextStrX(), "02:03:04.00");
    ploop = 256 * 100 * 3600;
    EXPECT_EQ(sp.getcurrentTimePointTextStrX(), "100:00:00.00");
    EXPECT_EQ(sp.getcurrentPointTextStrX(12800), "00000012800::");
}

TEST_F(Reports, LeftRightReportInFormat3WithBandSet1) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    ploop = 120 * 5;
    // EYE DEL THE ALP BET ACN by their low limits.
    fake.left = {{0, 5.2f}, {2, 12.34f}, {4, 150}, {8, 1}, {12.1f, 3}, {46, 0}};
    fake.right = {{0, 1}, {2, 2}, {4, 3}, {8, 50}, {12.1f, 7.5f}, {46, 0.004f}};
    fake.coherence = {{0, 5.2f}, {2, 45.5f}, {4, 100}, {8, 120}, {12.1f, 0}, {46, 9.96f}};
    sp.OutputSendLRCoherence(2, 0);
    EXPECT_EQ(written(0),
              "00:00:05.00::EYE..;DEL..;THE..;ALP..;BET..;ACN..;\r"
              "LEFT  PEAK ::05.20;12.34;99.99;01.00;03.00;00.00;\r"
              "RIGHT PEAK ::01.00;02.00;03.00;50.00;00.00;00.00;\r"  // alpha largest: beta 00.00
              "REL COHEREN::005.2;45.5;100.0;100.0;000.0;10.0;\r"
              "\r");
    EXPECT_NE(log.text().find("RIGHT PEAK ::01.00;02.00;03.00;50.00;00.00;00.00;\n"), std::string::npos);
}

TEST_F(Reports, ValueTextsOfTheOtherFormats) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    // Format 1, all zero: every field raised to 0.0001, written 0.0.
    EXPECT_EQ(sp.getLeftPeak(0, 0), "0.0;0.0;0.0;0.0;0.0;0.0;");
    fake.left = {{0, 1}, {2, 2}, {4, 7.9f}, {8, 4}, {12.1f, 0}, {46, -3}};
    EXPECT_EQ(sp.getLeftPeak(0, 0), "0.1;0.3;1.0;0.5;0.0;0.0;");
    EXPECT_EQ(sp.getLeftPeak(1, 0), "001;002;007;004;000;-03;");
    EXPECT_EQ(sp.getLeftPeak(3, 0), "1.00000;2.00000;7.90000;4.00000;0.00000;-3.00000;");
    // Band set 2: nine fields, no leading zeros added, no alpha rule.
    fake.right = {{0, 5.2f}, {8, 80}, {12, 120}, {46, 1}};
    EXPECT_EQ(sp.getRightPeak(2, 1), "5.20;0.00;0.00;80.00;99.99;0.00;0.00;0.00;1.00;");
    fake.coherence = {{0, 5.25f}, {31, 101}};
    EXPECT_EQ(sp.getCoherence(2, 1), "5.2;0.0;0.0;0.0;0.0;0.0;0.0;100.0;0.0;");
    EXPECT_EQ(sp.getCoherence(1, 2), "");
    EXPECT_EQ(sp.getCoherence(4, 0), "");
}

TEST_F(Reports, AnUnknownFormatSendsNoHeadingAndEmptyValues) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    ploop = 0;
    sp.OutputSendLRCoherence(4, 0);
    EXPECT_EQ(written(0), "00:00:00.00LEFT  PEAK ::\rRIGHT PEAK ::\rREL COHEREN::\r\r");
    sp.OutputSendLRCoherence(0, 1);
    EXPECT_EQ(written(0).substr(0, 50), "00:00:00.00::EYE;DEL;THE;ALP;BEL;BEM;BEH;GAM;ACN;\r");
}
