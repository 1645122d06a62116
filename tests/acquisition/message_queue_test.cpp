#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/AMInputStreamS.h"
#include "desktop/acquisition/AMMessageParser.h"
#include "desktop/acquisition/AMMessageQueue.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

namespace {

std::vector<uint8_t> packetList(const std::vector<std::vector<uint8_t>>& packets) {
    std::vector<uint8_t> out(4);
    uint32_t count = static_cast<uint32_t>(packets.size());
    std::memcpy(out.data(), &count, 4);
    uint64_t stamp = 1000;
    for (const auto& p : packets) {
        size_t at = out.size();
        out.resize(at + 10 + p.size());
        std::memcpy(out.data() + at, &stamp, 8);
        uint16_t length = static_cast<uint16_t>(p.size());
        std::memcpy(out.data() + at + 8, &length, 2);
        if (!p.empty()) std::memcpy(out.data() + at + 10, p.data(), p.size());
        ++stamp;
    }
    return out;
}

std::vector<std::string> received;
void recordingHandler(const platform::Data& message, void* refCon) {
    received.push_back(std::string(static_cast<const char*>(refCon)) + ":" +
                       std::string(message.bytes(), message.bytes() + message.length()));
}

struct MessageQueueTest : ::testing::Test {
    void SetUp() override {
        platform::RunLoop::main().reset();
        received.clear();
    }
    void TearDown() override {
        DestroyMessageQueue();
        platform::RunLoop::main().reset();
    }
};

platform::Data text(const char* s) { return platform::Data(s, std::strlen(s)); }

}  // namespace

TEST_F(MessageQueueTest, MessagesFromOtherThreadsReachHandlerInOneDrainInOrder) {
    platform::LogCapture log;
    static char tag[] = "ref";
    CreateMessageQueue(recordingHandler, tag);
    EXPECT_EQ(log.text(), "SetUpMessageQueue ");
    std::thread producer([] {
        AddToMessageQueue(text("one"));
        AddToMessageQueue(text("two"));
        AddToMessageQueue(text("three"));
    });
    producer.join();
    EXPECT_TRUE(received.empty());  // nothing before the receiving loop turns
    // Three signals coalesce into one perform, which drains all three.
    EXPECT_EQ(platform::RunLoop::main().runOnce(), 1);
    EXPECT_EQ(received, (std::vector<std::string>{"ref:one", "ref:two", "ref:three"}));
    EXPECT_EQ(platform::RunLoop::main().runOnce(), 0);
}

TEST_F(MessageQueueTest, MessageAddedByTheHandlerWaitsForTheNextSignal) {
    static char tag[] = "h";
    CreateMessageQueue(
        [](const platform::Data& m, void*) {
            received.emplace_back(m.bytes(), m.bytes() + m.length());
            if (received.size() == 1) AddToMessageQueue(text("late"));
        },
        tag);
    AddToMessageQueue(text("first"));
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(received, (std::vector<std::string>{"first"}));
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(received, (std::vector<std::string>{"first", "late"}));
}

TEST_F(MessageQueueTest, DestroyedQueueDropsPendingAndLaterMessages) {
    static char tag[] = "x";
    CreateMessageQueue(recordingHandler, tag);
    AddToMessageQueue(text("pending"));
    DestroyMessageQueue();
    AddToMessageQueue(text("after"));
    platform::RunLoop::main().runOnce();
    EXPECT_TRUE(received.empty());
}

TEST(MIDIPacketList, SizeIsMeasuredByWalkingPacketsAndBoundedByAvailableBytes) {
    auto list = packetList({{0x90, 60, 100}, {}, {0xF8}});
    EXPECT_EQ(list.size(), 4u + 13 + 10 + 11);
    EXPECT_EQ(MIDIPacketListSize(list.data()), list.size());
    EXPECT_EQ(MIDIPacketListSize(list.data(), list.size()), list.size());
    EXPECT_EQ(MIDIPacketListSize(list.data(), list.size() - 1), 0u);
    EXPECT_EQ(MIDIPacketListSize(packetList({}).data()), 4u);
}

namespace {

struct CountingDelegate : AMMessageParserDelegate {
    int calls = 0;
    AMMessageParser* lastParser = nullptr;
    const void* lastMessages = reinterpret_cast<const void*>(1);
    void parser(AMMessageParser* p, const std::vector<platform::Data>* messages) override {
        ++calls;
        lastParser = p;
        lastMessages = messages;
    }
};

struct ConcreteStream : AMInputStream {
    AMMessageParser parserA;
    void* askedFor = nullptr;
    AMMessageParser* parserForSourceConnectionRefCon(void* refCon) override {
        askedFor = refCon;
        return &parserA;
    }
};

}  // namespace

TEST_F(MessageQueueTest, ReadProcPacksReferencesAndListForTheMainThreadParser) {
    ConcreteStream stream;
    CountingDelegate delegate;
    stream.parserA.setDelegate(&delegate);
    CreateMessageQueue(receivePendingPacketList, nullptr);

    int sourceTag = 7;
    auto list = packetList({{0x90, 60, 100}, {0x80, 60, 0}});
    auto proc = stream.midiReadProc();
    std::thread midiThread([&] { proc(list.data(), &stream, &sourceTag); });
    midiThread.join();

    platform::LogCapture log;
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(stream.askedFor, &sourceTag);
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(delegate.lastParser, &stream.parserA);
    EXPECT_EQ(delegate.lastMessages, nullptr);
    EXPECT_EQ(log.text(), "takePacketList\nreceivePendingPacketList\n");
}

TEST_F(MessageQueueTest, EmptyPacketListMakesMessageOfTwoReferencesAndFourBytes) {
    static size_t length = 0;
    CreateMessageQueue([](const platform::Data& m, void*) { length = m.length(); }, nullptr);
    auto list = packetList({});
    midiReadProc(list.data(), nullptr, nullptr);
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(length, 2 * sizeof(void*) + 4);
}

TEST_F(MessageQueueTest, AbstractStreamFailureIsDroppedAndShortMessagesIgnored) {
    AMInputStream abstractStream;
    CreateMessageQueue(receivePendingPacketList, nullptr);
    auto list = packetList({{1, 2, 3}});
    platform::LogCapture log;
    midiReadProc(list.data(), &abstractStream, nullptr);
    AddToMessageQueue(text("ab"));  // too short to hold the references
    platform::RunLoop::main().runOnce();
    EXPECT_NE(log.text().find("Assertion failure in -[AMInputStream parserForSourceConnectionRefCon:]"),
              std::string::npos);
    EXPECT_EQ(log.text().find("takePacketList"), std::string::npos);
    EXPECT_THROW(abstractStream.parserForSourceConnectionRefCon(nullptr), std::logic_error);
    EXPECT_EQ(abstractStream.parsers(), nullptr);
    EXPECT_EQ(abstractStream.inputSources(), nullptr);
    EXPECT_EQ(abstractStream.selectedInputSources(), nullptr);
}

TEST(AMMessageParser, AnyListCallsDelegateOnceAfterOneReadStepAndNeverReadsPastTheEnd) {
    CountingDelegate delegate;
    AMMessageParser parser;
    parser.setDelegate(&delegate);
    EXPECT_EQ(parser.delegate(), &delegate);
    platform::LogCapture log;
    auto list = packetList({{1, 2, 3}, {4, 5}});
    parser.takePacketList(list.data(), list.size());
    // A list whose count claims more packets than it holds stops at its end.
    auto lying = packetList({{1}});
    uint32_t many = 1000;
    std::memcpy(lying.data(), &many, 4);
    parser.takePacketList(lying.data(), lying.size());
    parser.takePacketList(nullptr, 0);
    EXPECT_EQ(delegate.calls, 3);
    EXPECT_EQ(log.text(), "takePacketList\ntakePacketList\ntakePacketList\n");
}

TEST(AMInputStreamS, KeepsItsNameAndHasNoDevices) {
    AMInputStreamS source("Xelo in");
    EXPECT_EQ(source.inputStreamSourceName(), "Xelo in");
    source.setName("other");
    EXPECT_EQ(source.inputStreamSourceName(), "other");
    EXPECT_EQ(source.inputStreamSourceUniqueID(), 0);
    EXPECT_TRUE(source.inputStreamSourceExternalDeviceNames().empty());
}
