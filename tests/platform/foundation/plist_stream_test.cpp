// Streamed writing and file reading of property lists: the same text and values as the
// in-memory writer and parser, with large blocks never held whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/foundation/plist.h"
#include "tests/support/test_output.h"

using namespace platform;

namespace {

std::vector<uint8_t> pattern(size_t n, unsigned seed) {
    std::vector<uint8_t> bytes(n);
    for (size_t k = 0; k < n; ++k) bytes[k] = static_cast<uint8_t>((k * 2654435761u + seed) >> 11);
    return bytes;
}

// Streams `value` with `later` and gathers the pieces, counting them.
std::string streamed(const PlistValue& value, const PlistLaterValues& later, size_t* pieces = nullptr) {
    std::string text;
    size_t count = 0;
    EXPECT_TRUE(writePlist(value, later, [&](std::string_view piece) {
        EXPECT_LE(piece.size(), size_t{3} << 20) << "a piece is about a megabyte, never a whole block";
        text.append(piece);
        ++count;
        return true;
    }));
    if (pieces) *pieces = count;
    return text;
}

struct TempFile {
    std::filesystem::path path;
    explicit TempFile(const std::string& text) {
        std::string name = (testFolder() / "plist-XXXXXX").string();
        const int fd = ::mkstemp(name.data());
        if (fd >= 0) ::close(fd);
        path = name;
        std::ofstream(path, std::ios::binary) << text;
    }
    ~TempFile() { std::filesystem::remove(path); }
};

}  // namespace

// The data text is pinned byte for byte: two digits per byte, a blank before every fourth
// byte but the first, at every length around the group size.
TEST(PlistStream, DataTextOfEveryShortLength) {
    const char* expected[] = {"<>",
                              "<00>",
                              "<0001>",
                              "<000102>",
                              "<00010203>",
                              "<00010203 04>",
                              "<00010203 0405>",
                              "<00010203 040506>",
                              "<00010203 04050607>",
                              "<00010203 04050607 08>"};
    for (size_t n = 0; n < std::size(expected); ++n) {
        // Filled by iota: GCC 12 at -O3 takes the loop's stores into the empty vector of the
        // first length for writes past its end (-Wstringop-overflow).
        std::vector<uint8_t> bytes(n);
        std::iota(bytes.begin(), bytes.end(), uint8_t{0});
        EXPECT_EQ(writePlist(PlistValue(Data(bytes))), expected[n]);
        EXPECT_EQ(streamed(PlistValue(Data(bytes)), {}), expected[n]);
    }
    EXPECT_EQ(writePlist(PlistValue(Data(std::vector<uint8_t>{0xab, 0xcd, 0xef, 0x90, 0x5f}))),
              "<abcdef90 5f>");
}

// A later entry is written where its key sorts, replaces a key the dictionary also has, and
// the text is the in-memory writer's for the merged dictionary, across piece boundaries.
TEST(PlistStream, StreamedTextIsTheWholeTextOfTheMergedDictionary) {
    PlistValue::Dictionary top{
        {"Xelo4data", PlistValue::Array{"107", "", "5.1.1.5"}},
        {"Xelo4dataCH1", Data(pattern(10, 1))},  // replaced by the later one
        {"Xelo5", "505"},
        {"list", PlistValue::Array{PlistValue::Dictionary{{"a", "one two"}}}},
    };
    const auto big = pattern((size_t{5} << 20) + 3, 7);  // several pieces, ends mid-group
    const auto small = pattern(9, 3);
    int made = 0;
    PlistLaterValues later{
        {"Xelo4dataCH0",
         [&] {
             ++made;
             return PlistValue(Data(big));
         }},
        {"Xelo4dataCH1",
         [&] {
             ++made;
             return PlistValue(Data(small));
         }},
        {"zzz",
         [&] {
             ++made;
             return PlistValue("last");
         }},
    };
    PlistValue::Dictionary merged = top;
    merged.insert_or_assign("Xelo4dataCH0", Data(big));
    merged.insert_or_assign("Xelo4dataCH1", Data(small));
    merged.insert_or_assign("zzz", "last");

    size_t pieces = 0;
    const std::string text = streamed(PlistValue(top), later, &pieces);
    EXPECT_EQ(made, 3);
    EXPECT_GT(pieces, 5u);
    EXPECT_EQ(text, writePlist(PlistValue(merged)));
    // Without later entries, and for a value that is no dictionary, the same as writePlist.
    EXPECT_EQ(streamed(PlistValue(top), {}), writePlist(PlistValue(top)));
    EXPECT_EQ(streamed(PlistValue(PlistValue::Array{"a", Data(small)}), later),
              writePlist(PlistValue(PlistValue::Array{"a", Data(small)})));
}

TEST(PlistStream, ASinkThatStopsEndsTheWriting) {
    int calls = 0, made = 0;
    PlistLaterValues later{
        {"a",
         [&] {
             ++made;
             return PlistValue(Data(pattern(size_t{4} << 20, 1)));
         }},
        {"b",
         [&] {
             ++made;
             return PlistValue(Data(pattern(size_t{4} << 20, 2)));
         }},
    };
    EXPECT_FALSE(writePlist(PlistValue(PlistValue::Dictionary{}), later, [&](std::string_view) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(made, 1) << "nothing more is made once the sink refused";
}

// A file parse gives what parsing its text gives; blocks left in the file decode to the
// same bytes, whole or in part, whatever white space the hex digits carry.
TEST(PlistStream, FileParseLeavesTopLevelBlocksInTheFile) {
    const auto big = pattern((size_t{3} << 20) + 1, 5);
    PlistValue::Dictionary top{
        {"CH0", Data(big)},
        {"CH1", Data(pattern(6, 9))},
        {"kept", Data(pattern(5, 2))},
        {"nested", PlistValue::Dictionary{{"CH0", Data(pattern(4, 4))}}},
        {"text", "a \"quoted\" string"},
    };
    std::string text = writePlist(PlistValue(top));
    text.insert(0, "// a comment\n/* and\nanother */ ");
    // Hand-written data: upper case, line breaks and blanks anywhere between digits.
    text.insert(text.size() - 2, "    CH2 = <0A0b\n0 c 0d>;\n");
    TempFile file(text);

    PlistFile reader;
    ASSERT_TRUE(reader.open(file.path.string()));
    PlistDataLeftInFile left;
    auto value = reader.parse([](std::string_view key) { return key.starts_with("CH"); }, &left);
    ASSERT_TRUE(value);
    auto whole = parsePlist(text);
    ASSERT_TRUE(whole);

    ASSERT_EQ(left.size(), 3u);
    for (const char* key : {"CH0", "CH1", "CH2"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(left.count(key));
        EXPECT_EQ(*value->find(key)->data(), Data()) << "the dictionary holds an empty block";
        const Data& expected = *whole->find(key)->data();
        ASSERT_EQ(left[key].length, expected.length());
        std::vector<uint8_t> bytes(expected.length());
        ASSERT_TRUE(reader.readData(left[key], bytes.data(), bytes.size()));
        EXPECT_EQ(Data(bytes), expected);
        std::vector<uint8_t> part(expected.length() / 2);
        ASSERT_TRUE(reader.readData(left[key], part.data(), part.size()));
        EXPECT_TRUE(std::equal(part.begin(), part.end(), expected.bytes()));
    }
    // The large block is read in pieces between marks, side by side.
    EXPECT_GE(left["CH0"].marks.size(), 2u);
    // Everything else is parsed as ever.
    for (const char* key : {"kept", "nested", "text"}) EXPECT_EQ(*value->find(key), *whole->find(key)) << key;
    EXPECT_EQ(*whole->find("CH2")->data(), Data(std::vector<uint8_t>{0x0a, 0x0b, 0x0c, 0x0d}));

    // Without a choice, the file parse is the text parse.
    PlistFile again;
    ASSERT_TRUE(again.open(file.path.string()));
    EXPECT_EQ(again.parse({}, nullptr), whole);
}

// A large block written by hand (digits in odd runs, line breaks, upper case) is read in
// pieces as well, each starting on a whole byte, and gives the bytes the text parse gives.
TEST(PlistStream, LargeHandWrittenBlockReadInPieces) {
    std::string digits = "{ CH0 = <";
    const char* kDigits = "0123456789abcdefABCDEF";
    for (size_t k = 0; k < (size_t{5} << 20); ++k) {
        digits.push_back(kDigits[(k * 7 + k / 13) % 22]);
        if (k % 7 == 3) digits.push_back(k % 5 ? ' ' : '\n');
    }
    digits += ">; }";
    TempFile file(digits);
    auto whole = parsePlist(digits);
    ASSERT_TRUE(whole);
    const Data& expected = *whole->find("CH0")->data();
    PlistFile reader;
    ASSERT_TRUE(reader.open(file.path.string()));
    PlistDataLeftInFile left;
    ASSERT_TRUE(reader.parse([](std::string_view) { return true; }, &left));
    ASSERT_EQ(left["CH0"].length, expected.length());
    EXPECT_GE(left["CH0"].marks.size(), 4u);
    for (const auto& [at, before] : left["CH0"].marks) EXPECT_LT(before, expected.length());
    std::vector<uint8_t> bytes(expected.length());
    ASSERT_TRUE(reader.readData(left["CH0"], bytes.data(), bytes.size()));
    EXPECT_EQ(Data(bytes), expected);
    // A length ending just past a mark.
    const size_t cut = static_cast<size_t>(left["CH0"].marks[1].second) + 3;
    std::vector<uint8_t> part(cut);
    ASSERT_TRUE(reader.readData(left["CH0"], part.data(), part.size()));
    EXPECT_TRUE(std::equal(part.begin(), part.end(), expected.bytes()));
}

// A later duplicate of a left block wins, also when it is no block at all.
TEST(PlistStream, LaterDuplicateKeyReplacesALeftBlock) {
    TempFile file("{ CH0 = <01020304>; CH0 = <0506>; CH1 = <07>; CH1 = seven; }");
    PlistFile reader;
    ASSERT_TRUE(reader.open(file.path.string()));
    PlistDataLeftInFile left;
    auto value = reader.parse([](std::string_view) { return true; }, &left);
    ASSERT_TRUE(value);
    ASSERT_EQ(left.size(), 1u);
    std::vector<uint8_t> bytes(2);
    ASSERT_TRUE(reader.readData(left["CH0"], bytes.data(), 2));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(*value->find("CH1")->string(), "seven");
}

TEST(PlistStream, BrokenFilesFailWithTheLineOfTheFault) {
    struct Case {
        const char* text;
        size_t line;
    } cases[] = {
        {"{ CH0 = <0102 030>; }", 1},     // odd digit count in a left block
        {"{\n CH0 = <01\n02 0g>; }", 3},  // bad character in a left block
        {"{ CH0 = <0102", 1},             // unterminated left block
        {"{\n\n a = \"open", 3},          // unterminated string
        {"", 1},                          // empty file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempFile file(c.text);
        PlistFile reader;
        ASSERT_TRUE(reader.open(file.path.string()));
        PlistDataLeftInFile left{{"stale", {}}};
        PlistParseError error;
        EXPECT_FALSE(reader.parse([](std::string_view) { return true; }, &left, &error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_FALSE(error.message.empty());
        EXPECT_TRUE(left.empty());
    }
    PlistFile missing;
    EXPECT_FALSE(missing.open("/nonexistent/xelo.plist"));
    EXPECT_FALSE(missing.open("/tmp"));
}

// A block whose file was cut short after the parse reports that it could not be read.
TEST(PlistStream, ReadingABlockFromAShortenedFileFails) {
    TempFile file("{ CH0 = <01020304 05060708>; }");
    PlistFile reader;
    ASSERT_TRUE(reader.open(file.path.string()));
    PlistDataLeftInFile left;
    ASSERT_TRUE(reader.parse([](std::string_view) { return true; }, &left));
    std::filesystem::resize_file(file.path, 15);
    std::vector<uint8_t> bytes(8);
    EXPECT_FALSE(reader.readData(left["CH0"], bytes.data(), bytes.size()));
}

// Long blocks are checked sixteen characters at a time: a fault anywhere in them, or an odd
// digit, is still found, and line breaks inside them still count.
TEST(PlistStream, LongLeftBlocksAreCheckedThroughout) {
    std::string groups;
    for (int k = 0; k < 300; ++k) groups += "0a1B2c3D ";
    struct Case {
        std::string block;
        bool ok;
        size_t line;
        uint64_t length;
    } cases[] = {
        {groups + "ff", true, 1, 1201},
        {groups + "\n" + groups + "ff", true, 1, 2401},
        {groups + "\n" + groups.substr(0, 400) + "g" + groups, false, 2, 0},
        {groups + "f", false, 1, 0},
        {groups + "\xe9" + groups, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block.size());
        TempFile file("{ CH0 = <" + c.block + ">; }");
        PlistFile reader;
        ASSERT_TRUE(reader.open(file.path.string()));
        PlistDataLeftInFile left;
        PlistParseError error;
        auto value = reader.parse([](std::string_view) { return true; }, &left, &error);
        EXPECT_EQ(value.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(error.line, c.line);
            continue;
        }
        ASSERT_EQ(left["CH0"].length, c.length);
        auto whole = parsePlist("{ CH0 = <" + c.block + ">; }");
        ASSERT_TRUE(whole);
        std::vector<uint8_t> bytes(c.length);
        ASSERT_TRUE(reader.readData(left["CH0"], bytes.data(), bytes.size()));
        EXPECT_EQ(Data(bytes), *whole->find("CH0")->data());
    }
}

// Blocks of several megabytes are counted a megabyte a piece side by side: what they give
// and where they fail is what one reader going through the text finds, wherever in them the
// fault lies, and the parse goes on right after each block.
TEST(PlistStream, LargeBlocksCountedSideBySideReadAndFailAsOneReaderWould) {
    const auto a = pattern((size_t{3} << 20) / 2 + 7, 3), b = pattern((size_t{3} << 20) / 2 + 2, 8);
    const std::string aText = writePlist(PlistValue(Data(a))), bText = writePlist(PlistValue(Data(b)));
    // The block of B with a line break 1.2 MB into it (between two groups).
    std::string bBroken = bText;
    const size_t lineAt = bBroken.find(' ', size_t{12} << 17);
    bBroken[lineAt] = '\n';
    const size_t deep = bBroken.find(' ', size_t{5} << 19);  // 2.5 MB into B, on line 4
    struct Case {
        const char* what;
        std::string b;  // B's block as written, '<' to '>'
        bool tail;      // the file goes on after B
        bool ok;
        size_t line;
    } cases[] = {
        {"intact", bBroken, true, true, 0},
        {"bad character deep in B", bBroken.substr(0, deep) + "x" + bBroken.substr(deep + 1), true, false, 4},
        {"odd digit count in B", bBroken.substr(0, deep) + bBroken.substr(deep + 2), true, false, 4},
        {"B cut off in its third megabyte", bBroken.substr(0, deep), false, false, 3},  // where B begins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = "{\n A = " + aText + ";\n B = " + c.b + (c.tail ? ";\n C = x;\n}\n" : "");
        TempFile file(text);
        PlistFile reader;
        ASSERT_TRUE(reader.open(file.path.string()));
        PlistDataLeftInFile left;
        PlistParseError error;
        std::vector<double> told;
        auto value = reader.parse([](std::string_view key) { return key != "C"; }, &left, &error,
                                  [&told](double passed) { told.push_back(passed); });
        ASSERT_EQ(value.has_value(), c.ok) << error.message;
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << "progress never goes back";
        EXPECT_TRUE(told.empty() || told.back() <= 1.0);
        if (!c.ok) {
            EXPECT_EQ(error.line, c.line) << error.message;
            EXPECT_TRUE(left.empty());
            continue;
        }
        EXPECT_EQ(*value->find("C")->string(), "x");
        for (const auto& [key, bytes] : {std::pair{"A", &a}, std::pair{"B", &b}}) {
            SCOPED_TRACE(key);
            ASSERT_EQ(left[key].length, bytes->size());
            EXPECT_GE(left[key].marks.size(), 1u);
            std::vector<uint8_t> back(bytes->size());
            ASSERT_TRUE(reader.readData(left[key], back.data(), back.size()));
            EXPECT_TRUE(back == *bytes);
        }
    }
}

// Arrays of the top level the caller leaves in the file are checked and counted but never
// held: the dictionary holds an empty array, readArray gives the elements one at a time,
// the same ones the text parse gives.
TEST(PlistStream, FileParseLeavesTopLevelArraysInTheFile) {
    std::string text = "{\n    CH0 = (\n";
    for (int k = 0; k < 200000; ++k) text += "        " + std::to_string(k * 7 - 3000) + ",\n";
    text += "        last\n    );\n    CH1 = ( \"a b\", (nested, 2), { k = v; }, <0102> );\n"
            "    CH2 = ();\n    kept = (1, 2);\n    nested = { CH0 = (3, 4); };\n}\n";
    TempFile file(text);
    auto whole = parsePlist(text);
    ASSERT_TRUE(whole);
    PlistFile reader;
    ASSERT_TRUE(reader.open(file.path.string()));
    PlistDataLeftInFile left;
    auto value = reader.parse([](std::string_view key) { return key.starts_with("CH"); }, &left);
    ASSERT_TRUE(value);
    ASSERT_EQ(left.size(), 3u);
    for (const char* key : {"CH0", "CH1", "CH2"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(*value->find(key), PlistValue(PlistValue::Array())) << "the dictionary holds an empty array";
        const auto& expected = *whole->find(key)->array();
        EXPECT_EQ(left[key].length, expected.size());
        PlistValue::Array got;
        ASSERT_TRUE(reader.readArray(left[key], [&](const PlistValue& v) {
            got.push_back(v);
            return true;
        }));
        EXPECT_EQ(got, expected);
    }
    for (const char* key : {"kept", "nested"}) EXPECT_EQ(*value->find(key), *whole->find(key)) << key;
    // The reader may stop early.
    int taken = 0;
    EXPECT_TRUE(reader.readArray(left["CH0"], [&](const PlistValue&) { return ++taken < 5; }));
    EXPECT_EQ(taken, 5);

    // A broken array fails the parse; one cut short after it fails its read.
    for (const char* broken : {"{ CH0 = (1, 2; }", "{ CH0 = (1,\n 2 3); }", "{ CH0 = (1, 2"}) {
        SCOPED_TRACE(broken);
        TempFile bad(broken);
        PlistFile badReader;
        ASSERT_TRUE(badReader.open(bad.path.string()));
        PlistDataLeftInFile none;
        EXPECT_FALSE(badReader.parse([](std::string_view) { return true; }, &none));
        EXPECT_TRUE(none.empty());
    }
    std::filesystem::resize_file(file.path, text.size() / 2);
    EXPECT_FALSE(reader.readArray(left["CH0"], [](const PlistValue&) { return true; }));
}

// A large array left in the file (an older note's samples) is counted side by side past its
// first megabyte where its text is plain, and read a piece between two marks a thread: the
// same elements, count and faults, at the same line, as the parse of the whole text, with
// what is not plain (quotes, comments, nested values) anywhere in it.
TEST(PlistStream, LargeArraysCountedAndReadSideBySideAsOneReaderWould) {
    std::string plain = "{\n    A = (\n";
    constexpr int kElements = 400000;  // about 6 MB: several pieces past the first megabyte
    for (int k = 0; k < kElements; ++k)
        plain += "        " + std::to_string(int64_t{k} * 7919 % 200001 - 100000) + (k + 1 < kElements ? ",\n" : "\n");
    plain += "    );\n    B = x;\n}\n";
    // The text with `what` in place of the first comma and line break from `at` on.
    auto changed = [](const std::string& text, size_t at, const std::string& what) {
        const size_t comma = text.find(",\n", at);
        return text.substr(0, comma) + what + text.substr(comma + 2);
    };
    const size_t deep = size_t{5} << 19;  // 2.5 MB in, past where the count goes side by side
    const std::string unplain = ",\n        \"a, b) c\",\n        /* d, e ) */ (1, 2),\n        x//y, z,\n";
    std::string everywhere = plain;
    for (size_t at = size_t{1} << 20; at < everywhere.size() - (size_t{1} << 20); at += size_t{1} << 19)
        everywhere = changed(everywhere, at, unplain);
    const size_t end = plain.rfind("\n    );");
    struct Case {
        std::string what;
        std::string text;
    };
    std::vector<Case> cases = {
        {"plain", plain},
        {"a quoted element, comments and a nested array deep in it", changed(plain, deep, unplain)},
        {"the same every half megabyte from the first on", everywhere},
        {"a comma before the closing parenthesis", plain.substr(0, end) + "," + plain.substr(end)},
        {"two words in one element", changed(plain, deep, "\n")},
        {"an empty element", changed(plain, deep, ",,\n")},
        {"a character no word holds", changed(plain, deep, ",#\n")},
        {"tabs, carriage returns, signs, points and a seventy-digit number",
         changed(plain, deep, ",\t-5\r\n,\t+6 ,\r\n 7.25,\n" + std::string(70, '3') + " ,\n")},
        {"a letter in a number", changed(plain, deep, ",\n        12e4,\n")},
        // Over whole pieces: only the joining of the pieces' ends sees the element.
        {"an element of one word longer than a megabyte", changed(plain, deep, ",\n" + std::string(3 << 19, '7') + ",\n")},
        {"an element of two words longer than a megabyte",
         changed(plain, deep, ",\n" + std::string(3 << 19, '7') + " 8,\n")},
        {"the array cut off", plain.substr(0, size_t{4} << 20)},
    };
    // And passages that are not plain, or not right, put anywhere past the first piece (where
    // the count and the read go side by side), from a fixed seed.
    const std::string passages[] = {",\n \"q,)\",\n", ", /*,*/\n", ",\n (a, b),\n", ", x,\n", ", //,\n",
                                    ", 1e5 ,", ",,\n", " 7 8,\n", ",#,", ",\n)",
                                    ",\t-5\r\n,\t+6 ,\r\n", ",\n" + std::string(70, '9') + ",\n"};
    std::mt19937 random(2026);
    for (int variant = 0; variant < 8; ++variant) {
        std::string text = plain, what = "passages";
        for (int k = 0; k < 3; ++k) {
            const size_t at = std::uniform_int_distribution<size_t>(size_t{1} << 19, text.size() - 1000)(random);
            const auto& passage = passages[std::uniform_int_distribution<size_t>(0, std::size(passages) - 1)(random)];
            text = changed(text, at, passage);
            what += " " + std::to_string(at);
        }
        cases.push_back({what, text});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlistParseError expectedError;
        const auto whole = parsePlist(c.text, &expectedError);
        TempFile file(c.text);
        PlistFile reader;
        ASSERT_TRUE(reader.open(file.path.string()));
        PlistDataLeftInFile left;
        PlistParseError error;
        const auto value = reader.parse([](std::string_view key) { return key == "A"; }, &left, &error);
        ASSERT_EQ(value.has_value(), whole.has_value()) << error.message;
        if (!whole) {
            EXPECT_EQ(error.message, expectedError.message);
            EXPECT_EQ(error.line, expectedError.line);
            EXPECT_TRUE(left.empty());
            continue;
        }
        EXPECT_EQ(*value->find("B")->string(), "x");
        const auto& expected = *whole->find("A")->array();
        const PlistDataInFile& array = left["A"];
        ASSERT_EQ(array.length, expected.size());
        EXPECT_GE(array.marks.size(), 4u) << "a mark about every megabyte";
        EXPECT_TRUE(std::is_sorted(array.marks.begin(), array.marks.end()));
        for (const uint64_t count : {uint64_t{array.length}, uint64_t{array.length / 2 + 1}, uint64_t{3}}) {
            SCOPED_TRACE(count);
            std::mutex mutex;
            std::vector<PlistValue> got(count);
            std::vector<int> given(count, 0);
            bool past = false;
            ASSERT_TRUE(reader.readArrayElements(array, count, [&](uint64_t first, std::span<const PlistValue> run) {
                std::lock_guard lock(mutex);
                for (size_t j = 0; j < run.size(); ++j) {
                    if (first + j >= count) {
                        past = true;
                        continue;
                    }
                    got[first + j] = run[j];
                    ++given[first + j];
                }
            }));
            EXPECT_FALSE(past) << "no element past the count";
            EXPECT_EQ(std::count(given.begin(), given.end(), 1), static_cast<std::ptrdiff_t>(count))
                << "each element once";
            EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin()));
        }
        // A file cut short since the parse fails the read.
        std::filesystem::resize_file(file.path, c.text.size() * 3 / 4);
        EXPECT_FALSE(reader.readArrayElements(array, array.length, [](uint64_t, std::span<const PlistValue>) {}));
    }
}
