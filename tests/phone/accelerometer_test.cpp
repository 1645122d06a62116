// The accelerometer's records and piece moves, every 0.01 s on the virtual clock, through a
// capturing link output.
#include <gtest/gtest.h>

#include "tests/phone/fixture.h"
#include "tests/support/phone_capture.h"

using namespace pulvane;

class AccelerometerTest : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        delegate_ = AppDelegate::loadMainInterface();
        phone::Application::shared().finishLaunching();
        delegate_->setLinkOutput(&out_);
        platform::NotificationCenter::defaultCenter().addObserver(this, "", [this](const platform::Notification& n) {
            if (n.name.starts_with("needUpdateselectNO")) posted_.push_back(n.name + (n.object == delegate_.get() ? "" : " (other sender)"));
        });
    }
    void TearDown() override {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        delegate_.reset();
        PhoneTest::TearDown();
    }
    // One report of the accelerometer.
    void reading(double x, double y, double z) {
        phone::Accelerometer::sharedAccelerometer().setReading(x, y, z);
        platform::RunLoop::main().advance(0.01);
    }
    // The values of the records sent for an index since the last call.
    std::vector<int> sent(int index) {
        std::vector<int> values;
        for (auto& r : out_.withIndex(index)) values.push_back(r[2]);
        return values;
    }
    void clear() {
        out_.records.clear();
        posted_.clear();
    }

    std::unique_ptr<AppDelegate> delegate_;
    CapturingLinkOutput out_;
    std::vector<std::string> posted_;
};

TEST_F(AccelerometerTest, TheFilterSettlesAndThenSendsNothing) {
    accelerationLowPassONX = 1;
    for (int i = 0; i < 300; ++i) reading(0.5, -0.5, 0.0);
    EXPECT_NEAR(delegate_->accel[0], 0.5, 1e-6);
    EXPECT_NEAR(delegate_->accel[1], -0.5, 1e-6);
    ASSERT_FALSE(sent(10).empty());
    // The last record sent is within a step of the settled value.
    EXPECT_NEAR(sent(10).back(), static_cast<int>(1.5 * 128), 0.05 * 128 + 1);
    EXPECT_NEAR(sent(11).back(), static_cast<int>(0.5 * 128), 0.05 * 128 + 1);
    clear();
    for (int i = 0; i < 100; ++i) reading(0.5, -0.5, 0.0);
    EXPECT_TRUE(out_.records.empty());
}

TEST_F(AccelerometerTest, RawReadingsSendOnlyStepsOfMoreThanFiveHundredths) {
    accelerationLowPassONX = 0;
    AccelBS = 0;
    reading(0.5, 0.5, 0.5);
    clear();
    // Each row: the x reading, then the values sent for index 10 (none: a step of 0.05 or
    // less, or a shake outside -1..1).
    const struct {
        double x;
        std::vector<int> values;
    } rows[] = {
        {0.45, {}},            // 0.05 down from 0.5
        {0.5, {}},             // and back
        {0.46, {}},            // 0.04
        {0.75, {224}},         // (0.75 + 1) × 128
        {-1.0, {0}},           // the lowest value
        {1.0, {255}},          // 256 is limited to 255
        {1.5, {}},             // a shake: nothing sent ...
        {1.0, {255}},          // ... but it was taken as the last value
        {-0.25, {96}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.x);
        reading(row.x, 0.5, 0.5);
        EXPECT_EQ(sent(10), row.values);
        clear();
    }
    EXPECT_FLOAT_EQ(AX1, -0.25f);
    EXPECT_TRUE(sent(11).empty());
}

TEST_F(AccelerometerTest, RecordsCarryTheSelectionAndAPressFlag) {
    accelerationLowPassONX = 0;
    BSModeA = 1;
    BSModeB = 3;
    reading(0.0, 0.0, 0.0);
    ASSERT_EQ(out_.records.size(), 0u);  // nothing moved from the start values
    reading(0.5, 0.0, 0.0);
    ASSERT_EQ(out_.records.size(), 1u);
    const phonelink::Record& r = out_.records[0];
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0x80 + 10);  // nibble 8 (COHERENCE 3), index 10
    EXPECT_EQ(r[2], 192);
    EXPECT_EQ(r[3], 255);
    for (size_t i = 4; i < 68; ++i) EXPECT_EQ(r[i], 0);
}

TEST_F(AccelerometerTest, TiltModeMovesThePiecesAsIfTheDesktopHadSentThem) {
    accelerationLowPassONX = 0;
    AccelBS = 1;
    reading(0.5, -0.5, 0.25);
    EXPECT_EQ(bY[1], 192);  // x → piece 2
    EXPECT_EQ(bY[0], 64);   // y → piece 1
    EXPECT_EQ(bY[2], 160);  // z → piece 3
    EXPECT_EQ(posted_, (std::vector<std::string>{"needUpdateselectNO2imageNotification",
                                                 "needUpdateselectNO1imageNotification",
                                                 "needUpdateselectNO3imageNotification"}));
    clear();
    AccelBS = 0;
    reading(-0.5, 0.5, -0.25);
    EXPECT_EQ(out_.records.size(), 3u);
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(bY[1], 192);
    // A shake moves no piece.
    AccelBS = 1;
    reading(3.0, 0.5, -0.25);
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(bY[1], 192);
}

TEST_F(AccelerometerTest, WithTheSwitchOffTheReadingIsFilteredButNothingLeaves) {
    accelerationONX = 0;
    accelerationLowPassONX = 1;
    for (int i = 0; i < 50; ++i) reading(1.0, 0.0, 0.0);
    EXPECT_GT(delegate_->accel[0], 0.9);
    EXPECT_TRUE(out_.records.empty());
    EXPECT_FLOAT_EQ(AX1, 0.0f);
}

TEST_F(AccelerometerTest, TheSharedObjectsSendersLeaveOverTheApplicationsLink) {
    CapturingLinkOutput other;
    AppDelegate::sharedAppDelegate().setLinkOutput(&other);
    // Each row: the entry point's mode, index, value and flag, then the record's bytes 1..3.
    const struct {
        int mode, index, value;
        bool press;
        int byte1, byte2, byte3;
    } rows[] = {
        {0, 1, 100, true, 0x11, 100, 255},   // CHANNEL 0
        {7, 3, 7, false, 0x83, 7, 254},      // COHERENCE 3, a release
        {-1, 5, 300, true, 0x15, 255, 255},  // negative mode as 0, value limited
        {2, 13, -5, true, 0x3d, 0, 255},
    };
    for (const auto& row : rows) {
        out_.records.clear();
        if (row.press)
            AppDelegate::sharedAppDelegate().activateViewNewX(row.mode, row.index, row.value);
        else
            AppDelegate::sharedAppDelegate().deactivateViewNewX(row.mode, row.index, row.value);
        ASSERT_EQ(out_.records.size(), 1u);
        EXPECT_EQ(out_.records[0][1], row.byte1);
        EXPECT_EQ(out_.records[0][2], row.byte2);
        EXPECT_EQ(out_.records[0][3], row.byte3);
    }
    EXPECT_TRUE(other.records.empty());
    AppDelegate::sharedAppDelegate().setLinkOutput(nullptr);
    // Without a link output a record goes nowhere, quietly.
    delegate_->setLinkOutput(nullptr);
    delegate_->activateViewNewX(0, 1, 1);
    EXPECT_TRUE(phone::Screen::main().alertHistory().empty());
}
