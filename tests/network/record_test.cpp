// The 68-byte record: byte layouts of every kind and the decoding of the mode nibble.
#include <gtest/gtest.h>

#include <string>

#include "desktop/network/TCPServer.h"
#include "desktop/network/phone_record.h"

using namespace phonelink;

TEST(PhoneRecord, HeaderBytesOfEveryKind) {
    struct Case {
        const char* what;
        int MSG1, MSG2, MSG3;
        uint8_t b1, b2, b3;
    };
    const Case cases[] = {
        {"press m 2, i 3, 200", 16 * 2 + 3, 200, kSet, 35, 200, 255},
        {"release index 7", 16 * 1 + 7, 9, kRelease, 23, 9, 254},
        {"block", kBlockMSG1, 0, kSet, 224, 0, 255},
        {"block with m 15", 240, 0, kSet, 240, 0, 255},
        {"text", kTextMSG1, 0, kSet, 9, 0, 255},
        {"header values keep their low 8 bits", 16 * 17 + 1, 256 + 7, 255 + 256, 17, 7, 255},
    };
    uint8_t data[kDataSize];
    for (size_t k = 0; k < kDataSize; ++k) data[k] = static_cast<uint8_t>(k + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Record r = makeRecord(c.MSG1, c.MSG2, c.MSG3, data);
        EXPECT_EQ(r[0], 0);
        EXPECT_EQ(r[1], c.b1);
        EXPECT_EQ(r[2], c.b2);
        EXPECT_EQ(r[3], c.b3);
        EXPECT_EQ(r[4], 1);
        EXPECT_EQ(r[67], 64);
    }
    const Record empty = makeRecord(35, 200, kSet, nullptr);
    for (size_t k = kHeaderSize; k < kRecordSize; ++k) EXPECT_EQ(empty[k], 0) << k;
}

TEST(PhoneRecord, ModeNibbleDecodesForBothSides) {
    // m -> A (desktop), A (phone), B, the desktop's table row.
    struct Case {
        int m, desktopA, phoneA, B, row;
    };
    const Case cases[] = {
        {0, 0, 0, -1, 0}, {1, 0, 0, 0, 0},  {2, 0, 0, 1, 1},  {3, 0, 0, 2, 2},
        {4, 0, 0, 3, 3},  {5, 1, 1, 0, 4},  {6, 1, 1, 1, 5},  {7, 1, 1, 2, 6},
        {8, 1, 1, 3, 7},  {9, 0, 2, 0, 0},  {10, 0, 2, 1, 1}, {11, 0, 2, 2, 2},
        {12, 0, 2, 3, 3}, {13, 0, 3, 0, 0}, {14, 0, 3, 1, 1}, {15, 0, 3, 2, 2},
    };
    static_assert(std::size(cases) == 16);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m);
        const Mode desktop = decodeMode(c.m, Side::Desktop);
        const Mode phone = decodeMode(c.m, Side::Phone);
        EXPECT_EQ(desktop.A, c.desktopA);
        EXPECT_EQ(phone.A, c.phoneA);
        EXPECT_EQ(desktop.B, c.B);
        EXPECT_EQ(phone.B, c.B);
        EXPECT_EQ(desktop.tableRow(), c.row);
    }
    EXPECT_EQ(decodeMode(0, Side::Desktop).row(), -1);
}

TEST(PhoneRecord, SpectrumBlocksSumPairsAndKeepTheLow8BitsOfTheWholePart) {
    uint8_t block[kDataSize] = {};
    fillEEGSpectrumBlock(block, [](int channel, int bin) {
        if (channel == 0) return bin == 0 ? 150.5 : bin == 1 ? 150.2 : 1.0;  // 300.7 -> 300 -> 44
        return bin >= 62 ? -1.75 : 0.0;                                      // -3.5 -> -3 -> 253
    });
    EXPECT_EQ(block[0], 44);
    EXPECT_EQ(block[1], 2);
    EXPECT_EQ(block[32], 0);
    EXPECT_EQ(block[63], 253);

    float a[128], b[128];
    for (int k = 0; k < 128; ++k) a[k] = static_cast<float>(k), b[k] = 100.25f;
    ASSERT_TRUE(fillSoundSpectrumBlock(block, a, b, 64));
    EXPECT_EQ(block[0], 1);     // 0 + 1
    EXPECT_EQ(block[31], 125);  // 62 + 63
    EXPECT_EQ(block[32], 200);  // 100.25 + 100.25
    ASSERT_TRUE(fillSoundSpectrumBlock(block, a, b, 128));
    EXPECT_EQ(block[0], 6);  // 0 + 1 + 2 + 3
    EXPECT_EQ(block[31], (124 + 125 + 126 + 127) % 256);
    EXPECT_EQ(block[32], 401 % 256);
    block[5] = 77;
    EXPECT_FALSE(fillSoundSpectrumBlock(block, a, b, 96));
    EXPECT_EQ(block[5], 77) << "another grid leaves the block as it was";
}

TEST(PhoneRecord, BandBlockHoldsFourEqualBytesPerBand) {
    uint8_t block[kDataSize] = {};
    const float gain[2] = {2.0f, 3.0f};
    fillBandBlock(block, gain,
                  [](int band, int setup) { return static_cast<float>(10 * band + setup) + 0.6f; });
    for (int k = 24; k < 28; ++k) EXPECT_EQ(block[k], 141) << "band 7 of set-up 0: 2 x 70.6";
    for (int k = 32; k < 36; ++k) EXPECT_EQ(block[k], 34) << "band 1 of set-up 1: 3 x 11.6";
    EXPECT_EQ(block[63], static_cast<uint8_t>(static_cast<int>(3.0f * 81.6f) % 256));
}

TEST(PhoneRecord, TextBlocksOf63And64Bytes) {
    uint8_t block[kDataSize];
    const std::string t63(63, 'x'), t64(64, 'y');
    fillTextBlock(block, t63);
    EXPECT_EQ(block[62], 'x');
    EXPECT_EQ(block[63], 63);
    EXPECT_EQ(textOfBlock(block), t63);
    fillTextBlock(block, t64);
    for (int k = 0; k < 63; ++k) EXPECT_EQ(block[k], 0) << k;
    EXPECT_EQ(block[63], 64);
    EXPECT_EQ(textOfBlock(block), "") << "a length past the text bytes reads no text";
    fillTextBlock(block, "hi");
    EXPECT_EQ(textOfBlock(block), "hi");
}

TEST(PhoneRecord, NotificationNamesAreExact) {
    EXPECT_STREQ(kSelectNotificationNames[2], "needUpdateselectNO3imageNotification");
    EXPECT_STREQ(kUnselectNotificationNames[6], "needUpdateunselectNO7imageNotification");
    EXPECT_STREQ(kUnselectNotificationNames[4], "needUpdateUnselectNO5imageNotification");
    for (int i = 1; i <= kButtons; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(kSelectNotificationNames[i - 1], "needUpdateselectNO" + n + "imageNotification");
        const bool lower = i == 3 || i == 4 || i == 7 || i == 8;
        EXPECT_EQ(kUnselectNotificationNames[i - 1],
                  std::string("needUpdate") + (lower ? "u" : "U") + "nselectNO" + n + "imageNotification");
    }
}

TEST(PhoneRecord, ServiceTypeFromIdentifier) {
    EXPECT_EQ(TCPServer::bonjourTypeFromIdentifier("nuvix").value_or(""), "_nuvix._tcp.");
    EXPECT_FALSE(TCPServer::bonjourTypeFromIdentifier("").has_value());
    TCPServer server;
    EXPECT_FALSE(server.enableBonjourWithDomain("local", "_nuvix._tcp.", "")) << "no socket held";
    ASSERT_TRUE(server.start());
    EXPECT_FALSE(server.enableBonjourWithDomain("local", "", "")) << "no service type";
    EXPECT_GT(server.port(), 0);
    EXPECT_NE(server.description().find("port " + std::to_string(server.port())), std::string::npos);
}
