// The text export's bytes against reference files kept in tests/document/export/ (one per
// case; on a mismatch the actual text is kept in the test's output folder as NAME.actual;
// XELO_UPDATE_REFERENCES=1 rewrites them). Then the parts a reference cannot show well: the
// length block's size, the delimiter rules, the end of the buffer, the file write.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "desktop/analysis/globals.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/files.h"
#include "tests/document/export_fixture.h"
#include "tests/support/reference_files.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

// The lines of a text cut at CR.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The lines of the header after the 256-byte length block, up to the dashes.
std::string linesAfterLengthBlock(const std::string& text) {
    const std::string dots = std::string(218, '.') + "\r";
    const size_t from = text.find(dots);
    const size_t to = text.find(std::string(45, '-'));
    if (from == std::string::npos || to == std::string::npos) return "(no length block)\r";
    return text.substr(from + dots.size(), to - from - dots.size());
}

// A sine of `bin` cycles per 256 samples on channel c from 0 to n.
void sine(int channel, int n, double bin, double amplitude) {
    for (int i = 0; i < n; ++i)
        ExportTest::put(channel, i,
                        static_cast<int>(std::lround(amplitude * std::sin(2 * M_PI * bin * i / 256.0))));
}

struct ReferenceCase {
    const char* name;
    std::function<std::string()> run;
};

}  // namespace

class ExportReferences : public ExportTest {};

namespace {

// The worked example's samples: 38 and -6 at the start of the stretch, zeros after.
void workedExampleSamples() {
    ExportTest::put(1, 1200, 38);
    ExportTest::put(1, 1201, -6);
    setCH2X = 0;
}

const ReferenceCase kCases[] = {
    {"worked-example-microvolts",
     [] {
         workedExampleSamples();
         return ExportReferences::afterHeader(ExportReferences::exportText(1200, 1240));
     }},
    {"worked-example-integers",
     [] {
         workedExampleSamples();
         setSamplingdataInIntegerX = 1;
         setSamplingdataInMicroVX = 0;
         showbit = 1;
         return ExportReferences::afterHeader(ExportReferences::exportText(1200, 1240));
     }},
    {"prefix-all-on",
     [] {
         workedExampleSamples();
         ShowBufferTime = 1;
         return ExportReferences::afterHeader(ExportReferences::exportText(1200, 1240));
     }},
    {"prefix-all-off",
     [] {
         workedExampleSamples();
         ShowLiNumber = ShowSaNumber = ShowRelativeTime = 0;
         return ExportReferences::afterHeader(ExportReferences::exportText(1200, 1240));
     }},
    {"delimiter-dot",
     [] {
         workedExampleSamples();
         DeChar = 3;
         return ExportReferences::afterHeader(ExportReferences::exportText(1200, 1240));
     }},
    {"end-before-start",
     [] {
         // Both channels: titles and column headers, no data line; the length block counts
         // the negative length.
         return ExportReferences::exportText(1240, 1200);
     }},
    {"fewer-samples-than-a-line",
     [] {
         workedExampleSamples();
         NuParLine = 2;
         return ExportReferences::afterHeader(ExportReferences::exportText(1200, 1210));
     }},
    {"other-columns-and-delimiter",
     [] {
         workedExampleSamples();
         NuParLine = 5;
         ExNuLineNumber = 5;
         DeChar = 7;
         ExDelChaer[1] = '|';
         return ExportReferences::afterHeader(ExportReferences::exportText(1200, 1212));
     }},
    {"rate-and-resolution-lines",
     [] {
         // Every rate of the device: a spectrum export's rate, unit, channel and resolution
         // lines, one block per rate.
         std::string all;
         Sall = 4;
         setSamplingdataInMicroVX = 0;
         setFrequencyBandpowerX = 1;
         for (int rate : {128, 256, 512, 1024, 120, 240, 480, 960, 1200, 1440, 1920}) {
             SampleSpeed = rate;
             all += linesAfterLengthBlock(ExportReferences::exportText(0, 0));
         }
         return all;
     }},
    {"unit-lines",
     [] {
         // The seven kinds and forms, each chosen as the window's switch would.
         const ExportTest::Kind kinds[] = {
             {&setSamplingdataInIntegerX, 3, 1},
             {&setSamplingdataInMicroVX, 3, 0},
             {&setFrequencyBandpowerIntegerX, 4, 1},
             {&setFrequencyBandpowerX, 4, 0},
             {&setCoherenceBandX, 4, 1},
             {&setFrequencyBandpowerAverageX, 5, 0},
             {&setCoherenceBandAverageX, 5, 0},
         };
         std::string all;
         for (const ExportTest::Kind& k : kinds) {
             ExportTest::chooseKind(k);
             const std::string text = ExportReferences::exportText(0, 0);
             const size_t title = text.find(" File Output:");
             const size_t start = text.rfind('\r', title) + 1;
             all += text.substr(start, text.find('\r', title) - start + 1);
             all += linesAfterLengthBlock(text);
         }
         return all;
     }},
    {"full-header",
     [] {
         // Device type 0 over Bluetooth, a recording opened from a file, the window's texts.
         SelectDevice = 0;
         samplingModeXZ = 1;
         CutoffFNumberX = 60;
         BlueToothIOX = 1;
         SampleSpeed = 256;
         CutoffFNumberOpenX = 30;
         dataTimeOpenTextStr = "Thu 17/12/2026 09:30:00 PM";
         RecordingFiledataTimelengthOpenTextStr = " 00:20:00.000";
         nameOpenTextStr = "Subject B";
         XeloversionOpenTextStr = "5.1.1.4";
         totalchannelnumberOpenTextStr = "4";
         infoOpenTextStr = "Opened";
         comment1OpenTextStr = "One";
         comment2OpenTextStr = "Two";
         nameTextStrX = "Evening session";
         MaxTimeTextStrX = " 01:00:00.000";
         StartTimeTextStrX = " 00:00:01.000";
         EndTimeTextStrX = " 00:00:02.000";
         setCH3X = 1;
         setCH4X = 1;
         return ExportReferences::exportText(256, 512).substr(0, 2000);
     }},
    {"usb-device-header",
     [] {
         SelectDevice = 1;
         const std::string text = ExportReferences::exportText(0, 0);
         return text.substr(0, text.find("Total channel number Open:"));
     }},
    {"band-power-bin3-delta-120",
     [] {
         // Bin 3 (1.40625 Hz) is Delta, its neighbour bin 2 Eye.
         sine(1, 1200, 3, 400);
         Sall = 5;
         setSamplingdataInMicroVX = 0;
         setFrequencyBandpowerAverageX = 1;
         setCH2X = 0;
         return ExportReferences::afterHeader(ExportReferences::exportText(0, 1024));
     }},
    {"band-bin4-theta-against-delta-256",
     [] {
         // Bin 4 at 256 samples per second: Theta in the power average, Delta in the
         // coherence average (same signal on all four channels).
         SampleSpeed = 256;
         for (int c = 1; c <= 4; ++c) sine(c, 1200, 4, 400);
         setCH3X = 1;
         setCH4X = 1;
         Sall = 5;
         setSamplingdataInMicroVX = 0;
         setFrequencyBandpowerAverageX = 1;
         std::string text = ExportReferences::afterHeader(ExportReferences::exportText(0, 1024));
         setFrequencyBandpowerAverageX = 0;
         setCoherenceBandAverageX = 1;
         text += ExportReferences::afterHeader(ExportReferences::exportText(0, 1024));
         return text;
     }},
    {"band-power-all-zero",
     [] {
         Sall = 5;
         setSamplingdataInMicroVX = 0;
         setFrequencyBandpowerAverageX = 1;
         return ExportReferences::afterHeader(ExportReferences::exportText(0, 512));
     }},
    {"spectral-127-samples",
     [] {
         // Column headers and titles only, for every spectral section.
         setCH3X = 1;
         setCH4X = 1;
         const ExportTest::Kind kinds[] = {{&setFrequencyBandpowerIntegerX, 4, 1},
                                           {&setCoherenceBandX, 4, 1},
                                           {&setFrequencyBandpowerAverageX, 5, 0},
                                           {&setCoherenceBandAverageX, 5, 0}};
         std::string text;
         for (const ExportTest::Kind& k : kinds) {
             ExportTest::chooseKind(k);
             text += ExportReferences::afterHeader(ExportReferences::exportText(100, 227));
         }
         return text;
     }},
    {"cut-at-end-of-buffer",
     [] {
         // The buffer's end moved to byte 3000 stands for byte 276,480,000: the text stops
         // there, mid-line.
         workedExampleSamples();
         DataExport::setExportLimitForTesting(3000);
         return ExportReferences::exportText(1200, 1440);
     }},
};

}  // namespace

TEST_F(ExportReferences, EachCaseWritesItsReferenceBytes) {
    const fs::path folder = fs::path(XELO_SOURCE_DIR) / "tests/document/export";
    for (const ReferenceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        expectMatchesReference(folder / (std::string(c.name) + ".txt"), c.run(), "the export");
        TearDown();
    }
}

TEST_F(ExportTest, LengthBlockIsExactly256BytesWhateverTheLength) {
    for (const auto& [start, end] :
         std::vector<std::pair<int, int>>{{0, 0}, {0, 7999}, {5000, 10}, {1, 121}}) {
        SCOPED_TRACE(std::to_string(start) + ".." + std::to_string(end));
        const std::string text = exportText(start, end);
        const std::string before = "Export end time in buffer:\t\t\t\r";
        const size_t from = text.find(before);
        ASSERT_NE(from, std::string::npos);
        const size_t block = from + before.size();
        const size_t next = text.find(std::string(218, '.') + "\r", block);
        ASSERT_NE(next, std::string::npos);
        EXPECT_EQ(next + 219 - block, 256u);
    }
    // The counter of a negative length keeps its eight characters.
    const std::string text = exportText(5000, 10);
    EXPECT_NE(text.find("0000-499  Sampling\r0000-041  Seconds\r"), std::string::npos);
}

TEST_F(ExportTest, OtherDelimiterWithNothingTypedKeepsThePreviousOne) {
    DeChar = 4;
    exportText(0, 16);
    DeChar = 7;  // "other..." with no character typed
    const std::string text = exportText(0, 16);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_NE(text.find("Title of the Export Brain Data:,,,Export Brain Data\r"), std::string::npos);
}

TEST_F(ExportTest, OtherColumnCountIsBoundedAndZeroKeepsThePrevious) {
    NuParLine = 5;
    ExNuLineNumber = 500;
    exportText(0, 10);
    EXPECT_EQ(NParLineNu, 128);
    NuParLine = 2;
    exportText(0, 10);
    EXPECT_EQ(NParLineNu, 32);
    NuParLine = 5;
    ExNuLineNumber = 0;
    exportText(0, 10);
    EXPECT_EQ(NParLineNu, 32);
}

TEST_F(ExportTest, BytesAtOrPastTheBufferEndAreDropped) {
    exportText(0, 0);  // the buffer exists from the first export on
    ASSERT_NE(ExportBuffer, nullptr);
    const char bytes[20] = "ABCDEFGHIJKLMNOPQRS";
    EXPECT_EQ(DataExport::SaveToBuffer(kExportBufferSize - 10, 20, bytes), kExportBufferSize);
    EXPECT_EQ(std::memcmp(ExportBuffer + kExportBufferSize - 10, "ABCDEFGHIJ", 10), 0);
    EXPECT_EQ(DataExport::SaveToBuffer(kExportBufferSize, 5, bytes), kExportBufferSize);
    EXPECT_EQ(DataExport::SaveToBuffer(kExportBufferSize - 1, 1, bytes), kExportBufferSize);
    EXPECT_EQ(ExportBuffer[kExportBufferSize - 1], 'A');
}

TEST_F(ExportTest, DataLinesEndWithCrAndNoLineFeedAnywhere) {
    for (int i = 0; i < 200; ++i) put(1, i, (i * 37) % 2000 - 1000);
    const std::string text = exportText(0, 200);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto lines = linesOf(afterHeader(text));
    // Two empty lines, the column header, an empty line, the title; then 12 full lines and
    // the closing line of 8 for CH1, and the same for CH2.
    ASSERT_GE(lines.size(), 18u);
    EXPECT_EQ(lines[4], "Left CH1");
    EXPECT_EQ(lines[5].substr(0, 9), "00000000\t");
    EXPECT_EQ(lines[17].substr(0, 27), "00000012\t00000199\t 00:00:01");
}
