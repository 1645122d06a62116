#pragma once
// A clean program state for document tests: recording hooks, a private folder for the
// preference and backup files, fake settings groups, and helpers on the record buffers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/general_record.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/settings_groups.h"
#include "platform/foundation/log.h"
#include "platform/foundation/plist.h"

class DocumentTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Fills channels 0..4 over 0..n-1 with distinct values and sets ploop = start + n.
    void record(int n, int start = 0);
    static int32_t sampleValue(int channel, int index) { return channel * 1000003 + index * 7 - 5000; }
    static std::vector<int32_t> channel(int c, int from, int to);
    static platform::PlistValue parse(const platform::Data& bytes);
    static std::string entry(const platform::PlistValue& document, int i);
    // Registers a fake codec for every group: encode gives the right element count,
    // decode records the key in `decoded`.
    void registerFakeGroups();

    std::filesystem::path folder;
    std::vector<std::string> calls;    // neighbour calls in order
    std::vector<std::string> decoded;  // settings groups applied in order
    std::vector<double> sleeps;
    std::vector<std::string> scripts;
    std::vector<std::string> alerts;
    int warningAnswer = 0;
    int noPortAnswer = 0;
    bool peakOpened = false, bandOpened = false;
    std::string failingInterface;  // this interface file does not load
    platform::LogCapture log;
};
