// Shared texts: a reader takes a whole value while another thread replaces it.
#include "platform/foundation/shared_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

namespace {

TEST(SharedText, KeepsWhatItWasGivenUpToItsLimit) {
    platform::SharedText<8> text;
    EXPECT_EQ(text.get(), "");
    text.store("short");
    EXPECT_EQ(text.get(), "short");
    EXPECT_FALSE(text.wasCut());
    text.store("longer than eight");
    EXPECT_EQ(text.get(), "longer t");
    EXPECT_TRUE(text.wasCut());  // readers that take it for a path can tell
    // A value loaded earlier stays whole after a replacement.
    const auto kept = text.load();
    text.store("new");
    EXPECT_EQ(*kept, "longer t");
    EXPECT_EQ(text.get(), "new");
    EXPECT_FALSE(text.wasCut());
    text.store("eight ch");
    EXPECT_FALSE(text.wasCut());
    EXPECT_TRUE(platform::SharedText<2>{"abc"}.wasCut());
}

TEST(SharedText, AReaderNeverSeesHalfOfAReplacement) {
    platform::SharedText<1023> text{std::string(1000, 'a')};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) text.store(std::string(i % 2 ? 1000 : 700, i % 2 ? 'a' : 'b'));
        done = true;
    });
    int mixed = 0;
    int reads = 0;
    while (!done || reads < 100) {
        const auto value = text.load();
        const char first = value->front();
        if (std::any_of(value->begin(), value->end(), [&](char c) { return c != first; })) ++mixed;
        if (value->size() != (first == 'a' ? 1000u : 700u)) ++mixed;
        ++reads;
    }
    writer.join();
    EXPECT_EQ(mixed, 0);
}

}  // namespace
