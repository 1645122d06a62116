#include <gtest/gtest.h>

#include "platform/script/reply.h"

using namespace platform;

TEST(AppleEventReply, ErrorsReachTheReplyOfTheCommandBeingHandled) {
    EXPECT_EQ(currentReplyAppleEvent(), nullptr);
    replyWithError(-1700);  // no command: nobody to tell, nothing happens
    AppleEventReply outer, inner;
    {
        ScopedReplyAppleEvent a(outer);
        {
            ScopedReplyAppleEvent b(inner);
            replyWithError(-10025);
        }
        EXPECT_EQ(currentReplyAppleEvent(), &outer);
    }
    EXPECT_EQ(currentReplyAppleEvent(), nullptr);
    EXPECT_EQ(inner.descriptor(keyErrorNumber), -10025);
    EXPECT_FALSE(outer.descriptor(keyErrorNumber));
    EXPECT_EQ(keyErrorNumber, 0x6572726eu);  // 'errn'
    EXPECT_EQ(fourCharText(fourCharCode("bc\x01z")), "bc?z");
}
