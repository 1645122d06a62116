#pragma once
// External output ports on pseudo-terminals: the test reads what the program wrote from
// the master side, and writes replies there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/output/globals.h"
#include "desktop/output/serial_output.h"
#include "desktop/output/serial_rules.h"
#include "platform/foundation/log.h"
#include "platform/serial/serial.h"

class SerialOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (auto& p : pty) ASSERT_TRUE(p.open());
        setOutputPause([this](int ms) { pauses.push_back(ms); });
        AMSerialPort::sharedAMSerialPort().initMalloc(20000);
        AMSerialPort::sharedAMSerialPort().recCleare();
        ploop = 0;
        ploopZA = 0;
        SampleSpeed = 120;
        firstTimeneedupdateSerialOutNotification = 0;
        openfromFileOutputPortX = 0;
        SerialOutX = 0;
        setReturnCharX = 1;
        setNewLineCharX = 0;
        DelayTimeSendStringX = 0;
        SendX = 0;
        OptionOutputSendRawdataX = OptionOutputSendCoherenceX = OptionOutputSendLRCoherenceX = 0;
        OptionOutput64X = 0;
        OptionOutputFormatX = 2;
        OptionBrainRhythmFormatX = 0;
        setSendNumberOnly63X = 0;
        setSendNumberOnly255X = 1;
        brainChannelX = 0;
        applySerialRuleDefaults();
        for (int c = 0; c < 3; ++c) {
            OutportBPS[c] = 2;
            OutportDatabit[c] = 2;
            OutportParity[c] = 0;
            OutportCTSflowControl[c] = 0;
        }
        CharNewLine[0] = 13, CharNewLine[1] = 13, CharNewLine[2] = 10;
        clearCounts();
    }

    void TearDown() override {
        auto& sp = AMSerialPort::sharedAMSerialPort();
        for (int c = 0; c < 3; ++c)
            if (*openFlag(c)) sp.CloseSerialOutPort(-1, c);
        setOutputPause(nullptr);
        setDevicePortAccess({});
        setReportSource(nullptr);
        SerialOutX = 0;
        SerialOutPXZ = 0;
        SerialOut3X = 1;
        RadiationShowToWaterFallWindowXX = 0;
        clearCounts();
    }

    static void clearCounts() {
        for (int r = 0; r < kCountRows; ++r)
            for (int n = 0; n < kCountSlots; ++n) {
                peakSWfftCount[r][n][0].level = 0.0f;
                peakSWcoherenceCount[r][n][0].level = 0.0f;
            }
    }

    static std::atomic<int>* openFlag(int c) {
        static std::atomic<int>* const flags[] = {&openPort5, &openPort6, &openPort7};
        return flags[c];
    }

    // Opens external port c + 1 on pty[c].
    void openPort(int c) {
        int fd = AMSerialPort::sharedAMSerialPort().OpenSerialOutPort(pty[c].slavePath().c_str(), c);
        ASSERT_GE(fd, 0) << log.text();
    }

    // Everything written to pty[c] so far (waits briefly for bytes still on their way).
    std::string written(int c) {
        EXPECT_TRUE(waitForOutputPort(c, 10.0));  // the port's writer has sent what it was given
        std::string out;
        char buf[8192];
        while (platform::serial::waitReadable(pty[c].master(), 0.02)) {
            ssize_t n = platform::serial::readSome(pty[c].master(), buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, size_t(n));
        }
        return out;
    }

    void reply(int c, const std::string& text) {
        ASSERT_EQ(platform::serial::writeAll(pty[c].master(), text.data(), text.size()),
                  ssize_t(text.size()));
    }

    platform::LogCapture log;
    platform::serial::PtyPair pty[3];
    std::vector<int> pauses;
};
