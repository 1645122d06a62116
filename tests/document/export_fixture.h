#pragma once
// Text export tests: the export settings back at their program-start values, fixed recording
// texts for the header, a record buffer to fill, and the text of the latest export.
#include <gtest/gtest.h>

#include <string>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/document/DataExport.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "platform/foundation/log.h"

class ExportTest : public ::testing::Test {
  public:
    void SetUp() override;
    void TearDown() override;

    // The export settings as a new process has them.
    static void resetExportSettings();
    // Sample `value` at `index` of channel 1..4.
    static void put(int channel, int index, int value) {
        AMSerialPort::sharedAMSerialPort().putIntToBuffer(channel, index, value);
    }
    // One export kind, switched on alone as the window's exclusive switches leave it: the
    // kind's setting, its section set (Sall: 3 samples, 4 spectra, 5 averages) and whether
    // values show as raw bits.
    struct Kind {
        int* flag;
        int sall;
        int showbit = 0;
    };
    static void chooseKind(const Kind& kind);
    // Runs one export of start..end and returns its text.
    static std::string exportText(int start, int end);
    // The text after the header block (everything past the line of 45 dashes).
    static std::string afterHeader(const std::string& text);

    platform::LogCapture log;
};
