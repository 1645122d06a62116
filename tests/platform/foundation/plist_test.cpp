#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>

#include "platform/foundation/plist.h"

using namespace platform;

namespace {

PlistValue parseOk(std::string_view text) {
    PlistParseError error;
    auto v = parsePlist(text, &error);
    EXPECT_TRUE(v.has_value()) << "line " << error.line << ": " << error.message << "\n" << text;
    return v ? *v : PlistValue();
}

PlistValue roundTrip(const PlistValue& v) { return parseOk(writePlist(v)); }

}  // namespace

TEST(Plist, WritesSortedIndentedTextWithSimpleStringsUnquoted) {
    PlistValue::Dictionary inner{{"b", "2"}, {"a", "one two"}};
    PlistValue::Dictionary top{
        {"Xelo5", "505"},
        {"Xelo4data", PlistValue::Array{"107", "", "5.1.1.5", "-35", "10.000000"}},
        {"Xelo4dataCH0", Data(std::vector<uint8_t>{0x31, 0, 0, 0, 0xff, 0xfe, 0xfd, 0xfc, 0x01})},
        {"list", PlistValue::Array{PlistValue(inner), PlistValue::Array{}, PlistValue::Dictionary{}}},
    };
    EXPECT_EQ(writePlist(top),
              "{\n"
              "    Xelo4data = (\n"
              "        107,\n"
              "        \"\",\n"
              "        5.1.1.5,\n"
              "        -35,\n"
              "        10.000000\n"
              "    );\n"
              "    Xelo4dataCH0 = <31000000 fffefdfc 01>;\n"
              "    Xelo5 = 505;\n"
              "    list = (\n"
              "        {\n"
              "            a = \"one two\";\n"
              "            b = 2;\n"
              "        },\n"
              "        (),\n"
              "        {}\n"
              "    );\n"
              "}\n");
}

TEST(Plist, QuotesAndEscapesEveryAwkwardString) {
    struct Case {
        std::string in;
        std::string written;
    };
    const Case cases[] = {
        {"plain_Name-1.2/x:y$", "plain_Name-1.2/x:y$"},
        {"a//b", "a//b"},
        {"/x", "/x"},
        {"//Subject", "\"//Subject\""},  // bare, it would read as a comment
        {"/*note", "\"/*note\""},
        {"1+2", "\"1+2\""},
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"line\nfeed\ttab\rcr", "\"line\\nfeed\\ttab\\rcr\""},
        {std::string("nul\0x", 5), "\"nul\\000x\""},
        {"\x1b\x7f", "\"\\033\\177\""},
        {"100% ;{}()<>=,", "\"100% ;{}()<>=,\""},
        {"caf\xc3\xa9", "\"caf\\U00e9\""},           // é
        {"\xe2\x82\xac", "\"\\U20ac\""},             // €
        {"\xf0\x9f\x98\x80", "\"\\Ud83d\\Ude00\""},  // an emoji: surrogate pair
        {"//not a comment", "\"//not a comment\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quotePlistString(c.in), c.written) << c.in;
        std::string text = writePlist(PlistValue(c.in));
        for (unsigned char ch : text) EXPECT_LT(ch, 0x80) << c.in;
        auto back = parsePlist(text);
        ASSERT_TRUE(back) << text;
        ASSERT_TRUE(back->isString());
        EXPECT_EQ(*back->string(), c.in) << text;
    }
}

TEST(Plist, InvalidUtf8BytesAreWrittenAsLatin1Characters) {
    std::string bad = "x\xff\xc3";  // a stray byte and a cut sequence
    std::string text = writePlist(PlistValue(bad));
    EXPECT_EQ(text, "\"x\\U00ff\\U00c3\"");
    EXPECT_EQ(*parsePlist(text)->string(), "x\xc3\xbf\xc3\x83");
}

// Keys holding bytes that are not UTF-8 read back as other bytes: the writer orders them as
// they will be read, so what it writes once read is written the same again.
TEST(Plist, KeysThatReadBackAsOtherBytesStillWriteAFixedPoint) {
    struct Case {
        const char* name;
        std::string text;
        std::map<std::string, std::string> readBack;
    };
    const Case cases[] = {
        {"order changes", "{\"\xc3\xbf\"=/;\"\xe8\"=/}", {{"\xc3\xa8", "/"}, {"\xc3\xbf", "/"}}},
        {"two keys read back alike: the valid one is kept", "{\"\xe8\"=stray;\"\xc3\xa8\"=valid;}",
         {{"\xc3\xa8", "valid"}}},
        {"alike and both stray: the first in byte order", "{\"\xe8\xc3\xa8\"=a;\"\xc3\xa8\xe8\"=b;z=c;}",
         {{"\xc3\xa8\xc3\xa8", "b"}, {"z", "c"}}},
    };
    for (const auto& c : cases) {
        const PlistValue v = parseOk(c.text);
        const std::string once = writePlist(v);
        const PlistValue back = parseOk(once);
        EXPECT_EQ(writePlist(back), once) << c.name;
        std::map<std::string, std::string> got;
        for (const auto& [key, e] : *back.dictionary()) got[key] = *e.string();
        EXPECT_EQ(got, c.readBack) << c.name;
    }
}

TEST(Plist, ParsesTheOldStyleForms) {
    auto v = parseOk(R"(
        // a comment line
        {
            /* block
               comment */
            Xelo5 = 505;
            "quoted key" = "a\tb\101\U0041\'x";
            arr = (one, "two", <0a0B 0c>, (), {},);
            nested = { inner = (1, 2) ; };
            last = yes
        }
    )");
    ASSERT_TRUE(v.isDictionary());
    EXPECT_EQ(*v.find("Xelo5")->string(), "505");
    EXPECT_EQ(*v.find("quoted key")->string(), "a\tbAA'x");
    const auto& arr = *v.find("arr")->array();
    ASSERT_EQ(arr.size(), 5u);
    EXPECT_EQ(*arr[0].string(), "one");
    EXPECT_EQ(*arr[1].string(), "two");
    EXPECT_EQ(*arr[2].data(), Data(std::vector<uint8_t>{0x0a, 0x0b, 0x0c}));
    EXPECT_TRUE(arr[3].array()->empty());
    EXPECT_TRUE(arr[4].dictionary()->empty());
    EXPECT_EQ(*v.find("nested")->find("inner")->array()->at(1).string(), "2");
    EXPECT_EQ(*v.find("last")->string(), "yes");
    EXPECT_EQ(v.find("missing"), nullptr);
    EXPECT_EQ(arr[0].find("x"), nullptr);
}

TEST(Plist, LaterDuplicateKeyWins) {
    auto v = parseOk("{ a = 1; a = 2; }");
    EXPECT_EQ(*v.find("a")->string(), "2");
}

TEST(Plist, RejectsMalformedTextWithLineOfTheFault) {
    struct Case {
        const char* text;
        size_t line;
    };
    const Case cases[] = {
        {"", 1},
        {"   \n  ", 2},
        {"{ a = 1 ", 1},
        {"{\n a = 1\n b = 2; }", 3},
        {"{ a 1; }", 1},
        {"{ (x) = 1; }", 1},
        {"( a b )", 1},
        {"( a, ", 1},
        {"<0a0>", 1},
        {"<0a0g>", 1},
        {"<0a0b", 1},
        {"\"unterminated", 1},
        {"\"ends in backslash\\", 1},
        {"a b", 1},
        {"{ a = 1; } trailing", 1},
        {"/* open comment", 1},
        {"{ a = ; }", 1},
        {"#garbage", 1},
        {"\x89PNG\r\n", 1},
        {"\"\\U\"", 1},
        {"{ a = \"x\\Uzz\"; }", 1},
    };
    for (const auto& c : cases) {
        PlistParseError error;
        EXPECT_FALSE(parsePlist(c.text, &error)) << c.text;
        EXPECT_FALSE(error.message.empty()) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
    }
}

TEST(Plist, DeepNestingIsRefusedNotCrashed) {
    std::string deep(100000, '(');
    EXPECT_FALSE(parsePlist(deep));
    std::string ok = std::string(50, '(') + std::string(50, ')');
    EXPECT_TRUE(parsePlist(ok));
}

TEST(Plist, RoundTripIsExactAndWritingIsDeterministic) {
    std::vector<uint8_t> bytes(1027);
    for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(k * 37 + 11);
    PlistValue::Array graphics;
    for (int k = 0; k < 3; ++k)
        graphics.emplace_back(
            PlistValue::Dictionary{{"Class", "Xelo4Rectangle"}, {"Bounds", "{{1, 2}, {3, 4}}"}});
    PlistValue::Dictionary top{
        {"data", Data(bytes)},   {"empty data", Data()},
        {"graphics", graphics},  {"text", "Name with %d and %s and \"quotes\"\n\xc3\xa4"},
        {"key with space", "v"}, {"", "empty key"},
    };
    PlistValue v(top);
    std::string once = writePlist(v);
    EXPECT_EQ(roundTrip(v), v);
    EXPECT_EQ(writePlist(roundTrip(v)), once);
    EXPECT_EQ(writePlist(v), once);
}

// Every string of one or two printable characters, and three-character strings around the
// comment openers, read back as themselves in each place a string can stand.
TEST(Plist, EveryPrintableShapeRoundTrips) {
    std::vector<std::string> strings;
    for (char a = ' '; a <= '~'; ++a) {
        strings.emplace_back(1, a);
        for (char b = ' '; b <= '~'; ++b) strings.push_back(std::string{a, b});
    }
    for (const char* opener : {"//", "/*", "*/"})
        for (char c = ' '; c <= '~'; ++c) {
            strings.push_back(std::string(opener) + c);
            strings.push_back(c + std::string(opener));
        }
    PlistValue::Array array;
    PlistValue::Dictionary dictionary;
    for (const auto& s : strings) {
        array.emplace_back(s);
        dictionary.insert_or_assign(s, PlistValue(s));
        ASSERT_EQ(roundTrip(PlistValue(s)), PlistValue(s)) << s;
    }
    // An element that vanished would shift every later entry, so compare whole lists.
    EXPECT_EQ(roundTrip(PlistValue(array)), PlistValue(array));
    EXPECT_EQ(roundTrip(PlistValue(dictionary)), PlistValue(dictionary));
}

// Data text in the writer's layout is decoded many groups a step: any one character of a
// long run changed (a digit to another case or to a non-digit, a blank to a digit or to a
// line break, a blank taken out) gives what a digit-by-digit reader gives, or the same
// refusal.
TEST(Plist, DataDecodedManyGroupsAStepMatchesADigitByDigitReader) {
    std::string run;
    for (int g = 0; g < 12; ++g) {
        static const char* kGroups[] = {"0a1b2c3d", "f0e1d2c3", "89abcdef", "01234567"};
        run += std::string(kGroups[g % 4]) + ' ';
    }
    run += "ff";
    auto reference = [](const std::string& text) -> std::optional<std::vector<uint8_t>> {
        std::vector<uint8_t> bytes;
        int high = -1;
        for (char c : text) {
            const int v = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (v < 0) {
                if (c == ' ' || c == '\n') continue;
                return std::nullopt;
            }
            if (high < 0) {
                high = v;
            } else {
                bytes.push_back(static_cast<uint8_t>(high * 16 + v));
                high = -1;
            }
        }
        if (high >= 0) return std::nullopt;
        return bytes;
    };
    auto check = [&](const std::string& text) {
        SCOPED_TRACE(text);
        const auto expected = reference(text);
        auto parsed = parsePlist("{ d = <" + text + ">; }");
        ASSERT_EQ(parsed.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(*parsed->find("d")->data(), Data(*expected));
        }
    };
    check(run);
    for (size_t k = 0; k < run.size(); ++k) {
        for (char c : {'A', '5', 'g', '\n'}) {  // 'A': the character in upper case
            std::string changed = run;
            changed[k] = c == 'A' ? static_cast<char>(std::toupper(static_cast<unsigned char>(run[k]))) : c;
            check(changed);
        }
        check(run.substr(0, k) + run.substr(k + 1));
    }
}
