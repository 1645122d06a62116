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
