#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "desktop/document/format.h"

TEST(DocumentFormat, FoldsVersionTexts) {
    struct Case {
        const char* text;
        int folded;
    };
    const Case cases[] = {{"5.1.1.5", 50115},
                          {"4.9.9.8", 40998},
                          {"5.0.3.0", 50030},
                          {"4.3.0.9", 40309},
                          {"40604", 40604},
                          {"99999", 99999},
                          {"", 0},
                          {"4.6.0.5", 40605}};
    for (const auto& c : cases) EXPECT_EQ(foldVersion(c.text).number, c.folded) << c.text;
    FoldedVersion f = foldVersion("5.1.1.5");
    EXPECT_EQ(f.n0, 5010105);
    EXPECT_EQ(f.n1, 501);
    EXPECT_EQ(f.n2, 1);
    EXPECT_EQ(f.n3, 50110);
    EXPECT_EQ(f.n4, 501010);
    EXPECT_EQ(f.n5, 5);
}

TEST(DocumentFormat, UnreadableBytesGiveErrorCodeOne) {
    const char* inputs[] = {"", "garbage ;; {", "\x89PNG", "(just, an, array)", "plain"};
    for (const char* text : inputs) {
        DocumentError error;
        EXPECT_FALSE(drawDocumentDictionaryFromData(platform::Data(text, std::strlen(text)), &error)) << text;
        EXPECT_EQ(error.domain, "Xelo4ErrorDomain");
        EXPECT_EQ(error.code, 1);
        EXPECT_EQ(error.localizedDescription, "Xelo4 document data could not be read for an unknown reason.");
        EXPECT_EQ(error.localizedFailureReason, "An unknown error occured.");
    }
    std::string ok = "{ Xelo5 = 505; }";
    EXPECT_TRUE(drawDocumentDictionaryFromData(platform::Data(ok.data(), ok.size())));
    EXPECT_FALSE(drawDocumentDictionaryFromPresetData(platform::Data("x y", 3)));
}

TEST(DocumentFormat, HostByteOrderIsRecordedAsTheDocumentsExpect) {
    EXPECT_EQ(hostByteOrder(), std::endian::native == std::endian::little ? 1234 : 4321);
    EXPECT_FALSE(hostMachineType().empty());
}
