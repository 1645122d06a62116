#pragma once
// Puts the shared record buffers and the acquisition values into a known state.
#include <gtest/gtest.h>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"

class RecordBufferTest : public ::testing::Test {
  protected:
    static constexpr int kLength = 1000;
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();

    void SetUp() override {
        ShowReverseWaveX = 0;
        ReversPolarityX = 0;
        ploop = 0;
        ploopStart = 0;
        DeviceConfig = 1;
        SampleSpeed = 120;
        port.initMalloc(kLength);
        port.recCleare();
    }
    void TearDown() override {
        ShowReverseWaveX = 0;
        ReversPolarityX = 0;
    }
};
