// Documents written by hand in the form older versions of the program wrote them.
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "tests/document/document_fixture.h"

namespace {

platform::Data fixture(const char* name) {
    std::string path = std::string(XELO_SOURCE_DIR) + "/tests/document/fixtures/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return platform::Data(text.data(), text.size());
}

int32_t swapped(int32_t v) { return static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(v))); }

// A fixture's text with one passage of it changed.
void replaceIn(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Buffer `b` holds sample(i) at every i below n (the first one that does not is named).
template <class Sample>
void expectBufferHolds(int b, int n, Sample sample) {
    SCOPED_TRACE("buffer " + std::to_string(b));
    const auto* got = reinterpret_cast<const int32_t*>(AMSerialPort::sharedAMSerialPort().recBufferP(b));
    ASSERT_NE(got, nullptr);
    int wrong = 0, first = -1;
    for (int i = 0; i < n; ++i)
        if (got[i] != sample(i) && wrong++ == 0) first = i;
    EXPECT_EQ(wrong, 0) << "first at sample " << first;
}

}  // namespace

class Compatibility : public DocumentTest {
  protected:
    bool open(const char* name, DocumentError* error = nullptr) {
        return document.readFromData(fixture(name), Xelo4DrawDocumentType, error);
    }
    Xelo4DrawDocument document;
};

TEST_F(Compatibility, BigEndianDocumentOfVersion40605LoadsSwapped) {
    ASSERT_EQ(std::endian::native, std::endian::little);
    ASSERT_TRUE(open("bigendian-40605.brainnote"));
    EXPECT_EQ(XeloversionNumber, 40605);
    EXPECT_EQ(HW_BYTEORDERX, 4321);
    EXPECT_EQ(HW_MACHINEStr, "Power Macintosh");
    EXPECT_EQ(DataSwap, 1);
    EXPECT_EQ(maxploop, 3);
    EXPECT_EQ(channel(0, 0, 3), (std::vector<int32_t>{49, 50, 51}));
    EXPECT_EQ(channel(1, 0, 3), (std::vector<int32_t>{1, -2, 300}));
    EXPECT_EQ(channel(2, 0, 3), (std::vector<int32_t>{-100000, 7, 8}));
    EXPECT_EQ(channel(3, 0, 3), (std::vector<int32_t>{INT32_MAX, INT32_MIN, 0}));
    EXPECT_EQ(channel(4, 0, 3), (std::vector<int32_t>{5, 6, -7}));
    EXPECT_EQ(nameOpenTextStr, "Old Subject");
    EXPECT_EQ(boundsRawwave, (WindowFrame{20, 30, 500, 300}));
    EXPECT_EQ(OpenRawwaveX, 1);
}

TEST_F(Compatibility, SameDocumentMarked40604LoadsUnswappedUnlessTheMenuSaysSo) {
    DataSwap = 0;
    ASSERT_TRUE(open("bigendian-40604.brainnote"));
    EXPECT_EQ(channel(1, 0, 3), (std::vector<int32_t>{swapped(1), swapped(-2), swapped(300)}));
    DataSwap = 1;
    Xelo4DrawDocument second;
    ASSERT_TRUE(second.readFromData(fixture("bigendian-40604.brainnote"), Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(channel(1, 0, 3), (std::vector<int32_t>{1, -2, 300}));
}

TEST_F(Compatibility, OtherEndianSamplesAreSwappedAfterAStartPointToo) {
    AMSerialPort::sharedAMSerialPort().initMalloc(10);
    ploopStart = 4;
    ASSERT_TRUE(open("bigendian-40605.brainnote"));
    EXPECT_EQ(maxploop, 7);
    EXPECT_EQ(channel(1, 4, 7), (std::vector<int32_t>{1, -2, 300}));
}

TEST_F(Compatibility, LegacyArraysOf40309LoadAsStoredAndNoFurtherThanTheyHold) {
    DeviceConfig = 3;
    ASSERT_TRUE(open("legacy-40309.brainnote"));
    EXPECT_EQ(XeloversionNumber, 40309);
    EXPECT_EQ(channel(0, 0, 3), (std::vector<int32_t>{25, 26, 27}));
    EXPECT_EQ(channel(1, 0, 3), (std::vector<int32_t>{25, -3, 10}));
    EXPECT_EQ(channel(2, 0, 3), (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(channel(4, 0, 3), (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(maxploop, 3);
}

// The legacy event-mark channel loads with channel 1's load switch, never on its own.
TEST_F(Compatibility, LegacyEventMarksLoadOnlyWithTheChannelOneSwitch) {
    DeviceConfig = 3;
    struct Case {
        int ch1Switch;
        std::vector<int32_t> marks, ch1;
    } cases[] = {
        {1, {25, 26, 27}, {25, -3, 10}},
        {0, {49, 49, 49}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ch1Switch);
        AMSerialPort::sharedAMSerialPort().recCleare();
        setBrainDataCH1X = c.ch1Switch;
        Xelo4DrawDocument legacy;
        ASSERT_TRUE(legacy.readFromData(fixture("legacy-40309.brainnote"), Xelo4DrawDocumentType, nullptr));
        EXPECT_EQ(channel(0, 0, 3), c.marks);
        EXPECT_EQ(channel(1, 0, 3), c.ch1);
        EXPECT_EQ(channel(2, 0, 3), (std::vector<int32_t>{1, 2, 0}));
    }
}

TEST_F(Compatibility, LegacyArraysOf40100AreScaledByFourExceptEventMarks) {
    ASSERT_TRUE(open("legacy-40100.brainnote"));
    EXPECT_EQ(channel(0, 0, 1), (std::vector<int32_t>{25}));
    EXPECT_EQ(channel(1, 0, 3), (std::vector<int32_t>{100, -12, 40}));
    EXPECT_EQ(channel(3, 0, 3), (std::vector<int32_t>{28, 32, 36}));
    // Old records default the gated window entries.
    EXPECT_EQ(boundsRawwave, (WindowFrame{400, 400, 655, 552}));
    EXPECT_EQ(QCGraphWindow, 0);
    EXPECT_EQ(SaveAsPreferenceX, 0);
}

TEST_F(Compatibility, ReorderedShortAndMissingEntriesLoadWhatIsThere) {
    setWRawGain = 7;
    DeviceConfig = 3;
    ASSERT_TRUE(open("reordered-short.brainnote"));
    EXPECT_EQ(nameOpenTextStr, "Short Record");
    EXPECT_EQ(XeloversionNumber, 50115);
    EXPECT_EQ(maxploop, 2);
    EXPECT_EQ(channel(0, 0, 2), (std::vector<int32_t>{49, 50}));
    EXPECT_EQ(channel(1, 0, 2), (std::vector<int32_t>{10, 11}));
    EXPECT_FLOAT_EQ(setWRawGain, 7);  // entry 40 is not in the record
    EXPECT_TRUE(document.graphics().empty());
}

TEST_F(Compatibility, ReferenceDocumentKeepsItsDrawingAndBufferLength) {
    ASSERT_TRUE(open("reference-50115.brainnote"));
    EXPECT_EQ(SaveAsPreferenceX, 1);
    EXPECT_EQ(maxploop, 864000);
    EXPECT_EQ(ploop, 0);
    EXPECT_EQ(setLoopModeX, 1);
    ASSERT_EQ(document.graphics().size(), 1u);
    EXPECT_EQ(document.graphics()[0]->bounds(), (GraphicRect{36, 100, 120, 80}));
    // The drawing is written back as it was read.
    auto again = parse(document.drawDocumentDataForGraphics(document.graphics()));
    EXPECT_EQ(*again.find(Xelo4GraphicsListKey)->array()->at(0).find("Class")->string(), "Xelo4Rectangle");
}

TEST_F(Compatibility, GarbageIsErrorCodeOne) {
    DocumentError error;
    EXPECT_FALSE(open("garbage.brainnote", &error));
    EXPECT_EQ(error.code, 1);
    EXPECT_EQ(error.domain, "Xelo4ErrorDomain");
}

TEST_F(Compatibility, OversizedRecordedSpanIsClampedToTheLargestBuffer) {
    std::string text = "{ Xelo4data = (11, a, b, c, d, 5.1.1.5, e, f, g, 999999999, 999999999); }";
    ASSERT_TRUE(
        document.readFromData(platform::Data(text.data(), text.size()), Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(maxploop, MAXbuffer);
    AMSerialPort::sharedAMSerialPort().initMalloc(0);
}

// Opening the file itself, its recorded blocks decoded from the file straight into the
// buffers, loads exactly what opening its bytes loads: with and without a start point,
// swapped, legacy arrays, references and short records alike.
TEST_F(Compatibility, OpeningTheFileLoadsWhatOpeningItsBytesLoads) {
    struct Loaded {
        int maxploop, ploop, swap;
        std::vector<std::vector<int32_t>> channels;
        bool operator==(const Loaded&) const = default;
    };
    auto load = [&](const char* name, int start, bool fromFile) {
        AMSerialPort::sharedAMSerialPort().initMalloc(10);
        AMSerialPort::sharedAMSerialPort().recCleare();
        ploopStart = start;
        DeviceConfig = 3;
        Xelo4DrawDocument reader;
        const std::string path = std::string(XELO_SOURCE_DIR) + "/tests/document/fixtures/" + name;
        EXPECT_TRUE(fromFile ? reader.openFile(path, Xelo4DrawDocumentType, nullptr)
                             : reader.readFromData(fixture(name), Xelo4DrawDocumentType, nullptr));
        Loaded l{maxploop, ploop, DataSwap, {}};
        for (int c = 0; c < 5; ++c) l.channels.push_back(channel(c, 0, std::min<int>(maxploop, 64)));
        return l;
    };
    for (const char* name :
         {"bigendian-40605.brainnote", "bigendian-40604.brainnote", "legacy-40309.brainnote",
          "legacy-40100.brainnote", "reordered-short.brainnote", "reference-50115.brainnote"}) {
        for (int start : {0, 4}) {
            SCOPED_TRACE(std::string(name) + " from " + std::to_string(start));
            const Loaded bytes = load(name, start, false);
            const Loaded file = load(name, start, true);
            EXPECT_TRUE(file == bytes);
            EXPECT_EQ(file.maxploop, bytes.maxploop);
            EXPECT_EQ(file.channels, bytes.channels);
        }
    }
    DocumentError error;
    Xelo4DrawDocument garbage;
    EXPECT_FALSE(garbage.openFile(std::string(XELO_SOURCE_DIR) + "/tests/document/fixtures/garbage.brainnote",
                                  Xelo4DrawDocumentType, &error));
    EXPECT_EQ(error.code, 1);
    EXPECT_EQ(startToOpenData, 0);
    EXPECT_FALSE(garbage.openFile("/nonexistent.brainnote", Xelo4DrawDocumentType, &error));
    EXPECT_EQ(error.code, 3);
}

// An older note's large decimal arrays are read side by side straight into the buffers:
// every sample in place, to the last one, a quoted one among them, in both buffers of a
// channel that fills two, and no further than the recording.
TEST_F(Compatibility, ALargeLegacyNoteLoadsEverySampleOfItsDecimalArrays) {
    constexpr int n = 400'003;  // several pieces a channel
    const platform::Data small = fixture("legacy-40309.brainnote");
    std::string text(reinterpret_cast<const char*>(small.bytes()), small.length());
    auto replace = [&](const std::string& from, const std::string& to) { replaceIn(text, from, to); };
    auto sample = [](int c, int i) { return static_cast<int>((int64_t{i} * 7919 + c * 104729) % 2000001) - 1000000; };
    // Channel 2 holds a few samples more than the recording, which stay out.
    auto arrayOf = [&](int c, int count) {
        std::string array = "(\n";
        for (int i = 0; i < count; ++i) {
            const std::string v = std::to_string(sample(c, i));
            array += "        " + (i == n / 2 ? "\"" + v + "\"" : v) + (i + 1 < count ? ",\n" : "\n");
        }
        return array + "    )";
    };
    replace("        3,\n        432000,", "        " + std::to_string(n) + ",\n        432000,");
    replace("(\n        25,\n        26,\n        27\n    )", arrayOf(0, n));
    replace("(\n        25,\n        -3,\n        10\n    )", arrayOf(1, n));
    replace("(\n        1,\n        2\n    )", arrayOf(2, n + 5));
    const std::string path = (folder / "large-legacy.brainnote").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    DeviceConfig = 1;
    setBrainDataCH1X = setBrainDataCH2X = 1;
    setBrainDataCH3X = setBrainDataCH4X = 0;
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.openFile(path, Xelo4DrawDocumentType, nullptr));
    ASSERT_EQ(maxploop, n);
    for (const auto& [c, b] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{1, 3}, std::pair{2, 2}, std::pair{2, 4}}) {
        SCOPED_TRACE("channel " + std::to_string(c));
        expectBufferHolds(b, n, [c = c, &sample](int i) { return sample(c, i); });
    }
    AMSerialPort::sharedAMSerialPort().initMalloc(0);
}

// A channel that fills two buffers (configuration 1) is decoded once, and its second buffer
// copied from the first a few megabytes a piece on several threads, swapped back where the
// first was swapped in place: both hold the file's samples, to the last one.
TEST_F(Compatibility, ALargeChannelFillsBothItsBuffersAlike) {
    constexpr int n = 3'000'001;  // several copy pieces, the last a short one
    const platform::Data small = fixture("bigendian-40605.brainnote");
    std::string text(reinterpret_cast<const char*>(small.bytes()), small.length());
    auto replace = [&](const std::string& from, const std::string& to) { replaceIn(text, from, to); };
    auto sample = [](int c, int i) { return static_cast<int32_t>(static_cast<uint32_t>(i) * 2654435761u) ^ c; };
    auto hexOf = [&](int c) {
        std::string hex = "<";
        char word[10];
        for (int i = 0; i < n; ++i) {
            std::snprintf(word, sizeof word, i + 1 < n ? "%08x " : "%08x", static_cast<uint32_t>(sample(c, i)));
            hex += word;
        }
        return hex + ">";
    };
    replace("        3,\n        432000,", "        " + std::to_string(n) + ",\n        432000,");
    replace("<00000001 fffffffe 0000012c>", hexOf(1));
    replace("<fffe7960 00000007 00000008>", hexOf(2));
    const std::string path = (folder / "large.brainnote").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    DeviceConfig = 1;
    setBrainDataCH1X = setBrainDataCH2X = 1;
    setBrainDataCH3X = setBrainDataCH4X = 0;  // their own channels would fill buffers 3 and 4
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.openFile(path, Xelo4DrawDocumentType, nullptr));
    ASSERT_EQ(maxploop, n);
    for (const auto& [c, b] : {std::pair{1, 1}, std::pair{1, 3}, std::pair{2, 2}, std::pair{2, 4}}) {
        SCOPED_TRACE("channel " + std::to_string(c));
        expectBufferHolds(b, n, [c = c, &sample](int i) { return sample(c, i); });
    }
    AMSerialPort::sharedAMSerialPort().initMalloc(0);
}
