#include "platform/script/reply.h"

namespace platform {

namespace {
AppleEventReply* current = nullptr;
}

std::optional<int32_t> AppleEventReply::descriptor(uint32_t keyword) const {
    auto it = values_.find(keyword);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

AppleEventReply* currentReplyAppleEvent() { return current; }

void replyWithError(int32_t error) {
    if (current) current->setDescriptor(keyErrorNumber, error);
}

ScopedReplyAppleEvent::ScopedReplyAppleEvent(AppleEventReply& reply) : previous_(current) {
    current = &reply;
}
ScopedReplyAppleEvent::~ScopedReplyAppleEvent() { current = previous_; }

}  // namespace platform
