#include "desktop/acquisition/conversion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "desktop/acquisition/AMSerialPort.h"

namespace {

TEST(Conversion, DigitTables) {
    struct Case {
        int c;
        int hex;
        int dec;
        int offset;
    } cases[] = {
        {'0', 0, 0, 8},  {'7', 7, 7, 15}, {'8', 8, 8, 0},          {'9', 9, 9, 1},
        {'A', 10, 0, 2}, {'f', 15, 0, 7}, {'G', 0, 0, 0},          {'-', 0, -1, 0},
        {' ', 0, 0, 0},  {0xB0, 0, 0, 0}, {0x100 + '5', 5, 5, 13},
    };
    for (auto k : cases) {
        EXPECT_EQ(CharToInt(k.c), k.hex) << k.c;
        EXPECT_EQ(CharToInt10(k.c), k.dec) << k.c;
        EXPECT_EQ(CharToInt2(k.c), k.offset) << k.c;
    }
}

TEST(Conversion, SrtToLongReadsEveryByteAsAPosition) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"120", 120},
        {"-35", -35},
        {"35-", -350},
        {"+7", 7},
        {"1 2", 102},
        {"12 ", 120},
        {"1.5", 105},
        {"abc", 0},
        {"", 0},
        {"2147483647", INT_MAX},
        {"-2147483647", -INT_MAX},
    };
    for (auto k : cases) EXPECT_EQ(srtToLong(k.text), k.value) << '"' << k.text << '"';
    EXPECT_EQ(srtToLong(nullptr), 0);
}

// The positions' powers of ten come from a table where they are exact: every text reads as
// the sum with std::pow gives it, at every length, across the table's end too.
TEST(Conversion, SrtToLongSumsAsWithPowersFromPow) {
    auto withPow = [](const std::string& text) {
        int32_t r = 0, sign = 1;
        for (size_t p = 0; p < text.size(); ++p) {
            const int digit = CharToInt10(static_cast<unsigned char>(text[text.size() - 1 - p]));
            if (digit == -1)
                sign = -1;
            else if (digit != 0)
                r = saturatingInt(std::pow(10.0, static_cast<double>(p)) * digit + r);
        }
        return r * sign;
    };
    uint32_t seed = 12345;
    int checked = 0;
    for (size_t length = 1; length <= 30; ++length)
        for (int n = 0; n < 40; ++n) {
            std::string text;
            for (size_t i = 0; i < length; ++i) {
                seed = seed * 1664525u + 1013904223u;
                // Mostly zeros past the tenth position from the right, so sums stay in range.
                const bool high = length - i > 10;
                text += "0123456789- "[high && seed % 4 != 0 ? 0 : (seed >> 8) % 12];
            }
            ASSERT_EQ(srtToLong(text.c_str()), withPow(text)) << '"' << text << '"';
            ++checked;
        }
    EXPECT_EQ(checked, 1200);
}

TEST(Conversion, SrtToLongSaturatesOutOfRange) {
    EXPECT_EQ(srtToLong("2147483648"), INT_MAX);
    EXPECT_EQ(srtToLong("99999999999999999999"), INT_MAX);
    EXPECT_EQ(srtToLong("-99999999999999999999"), -INT_MAX);
    // A very long text: zero digits beyond the double range must not poison the sum.
    EXPECT_EQ(srtToLong((std::string("5") + std::string(400, '0')).c_str()), INT_MAX);
    EXPECT_EQ(srtToLong((std::string(400, ' ') + "42").c_str()), 42);
}

TEST(Conversion, SrtToFloat) {
    struct Case {
        const char* text;
        float value;
    } cases[] = {
        {"12.5", 12.5f},   {"-0.25", -0.25f},           {".5", 0.5f}, {"5.", 5.0f},  {"1e3", 103.0f},
        {"1.2.3", 1.023f}, {"123456789", 123456784.0f}, {"", 0.0f},   {"abc", 0.0f}, {"0.0001", 0.0001f},
    };
    for (auto k : cases) EXPECT_FLOAT_EQ(srtToFloat(k.text), k.value) << '"' << k.text << '"';
    EXPECT_EQ(srtToFloat(nullptr), 0.0f);
}

TEST(Conversion, SrtToFloatSaturatesBeyondTheFloatRange) {
    const std::string huge = "9" + std::string(60, '9');
    EXPECT_EQ(srtToFloat(huge.c_str()), FLT_MAX);
    EXPECT_EQ(srtToFloat(("-" + huge).c_str()), -FLT_MAX);
    EXPECT_FLOAT_EQ(srtToFloat((std::string(400, ' ') + "1.5").c_str()), 1.5f);
}

TEST(Conversion, SaturatingInt) {
    EXPECT_EQ(saturatingInt(3.9), 3);
    EXPECT_EQ(saturatingInt(-3.9), -3);
    EXPECT_EQ(saturatingInt(1e300), INT_MAX);
    EXPECT_EQ(saturatingInt(-1e300), INT_MIN);
    EXPECT_EQ(saturatingInt(std::nan("")), 0);
}

TEST(Conversion, NSStringToCXXX) {
    std::string text = "port A";
    EXPECT_STREQ(AMSerialPort::sharedAMSerialPort().NSStringToCXXX(text), "port A");
}

}  // namespace
