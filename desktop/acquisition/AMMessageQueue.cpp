#include "desktop/acquisition/AMMessageQueue.h"

#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/AMMessageParser.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

namespace {

// The run-loop source: signals coalesce until the receiving loop has run the callback.
struct RunLoopSource {
    std::atomic<bool> signalled{false};
    std::atomic<bool> valid{true};
};

struct MessageQueue {
    std::mutex stateMutex;  // guards the fields below (not the array)
    MessageQueueHandler handler = nullptr;
    void* handlerRefCon = nullptr;
    std::shared_ptr<RunLoopSource> runLoopSource;
    platform::RunLoop* mainThreadRunLoop = nullptr;

    std::mutex queueLock;  // guards queueArray alone
    bool queueExists = false;
    std::vector<platform::Data> queueArray;
};

MessageQueue& queue() {
    static MessageQueue* q = new MessageQueue();  // lives to the end of the process
    return *q;
}

void signalSource(const std::shared_ptr<RunLoopSource>& source, platform::RunLoop* loop) {
    if (!source || !loop || !source->valid.load()) return;
    if (source->signalled.exchange(true)) return;  // already pending
    loop->perform([source] {
        source->signalled.store(false);
        if (source->valid.load()) mainThreadRunLoopSourceCallback(nullptr);
    });
}

}  // namespace

void CreateMessageQueue(MessageQueueHandler handler, void* refCon) {
    auto& q = queue();
    DestroyMessageQueue();
    std::lock_guard state(q.stateMutex);
    q.handler = handler;
    q.handlerRefCon = refCon;
    q.runLoopSource = std::make_shared<RunLoopSource>();
    platform::logText("SetUpMessageQueue ");
    platform::RunLoop* current = platform::RunLoop::current();
    q.mainThreadRunLoop = current ? current : &platform::RunLoop::main();
    std::lock_guard lock(q.queueLock);
    q.queueArray.clear();
    q.queueExists = true;
}

void DestroyMessageQueue() {
    auto& q = queue();
    std::lock_guard state(q.stateMutex);
    if (q.runLoopSource) {
        q.runLoopSource->valid.store(false);
        q.runLoopSource.reset();
    }
    std::lock_guard lock(q.queueLock);
    if (q.queueExists) {
        q.queueArray.clear();
        q.queueExists = false;
    }
}

void AddToMessageQueue(platform::Data message) {
    auto& q = queue();
    std::shared_ptr<RunLoopSource> source;
    platform::RunLoop* loop = nullptr;
    {
        std::lock_guard state(q.stateMutex);
        source = q.runLoopSource;
        loop = q.mainThreadRunLoop;
    }
    {
        std::lock_guard lock(q.queueLock);
        if (!q.queueExists) return;
        q.queueArray.push_back(std::move(message));
    }
    signalSource(source, loop);
}

void mainThreadRunLoopSourceCallback(void*) {
    auto& q = queue();
    std::vector<platform::Data> copy;
    {
        std::lock_guard lock(q.queueLock);
        copy.swap(q.queueArray);
    }
    MessageQueueHandler handler;
    void* refCon;
    {
        std::lock_guard state(q.stateMutex);
        handler = q.handler;
        refCon = q.handlerRefCon;
    }
    if (!handler) return;
    for (const auto& message : copy) handler(message, refCon);
}

size_t MIDIPacketListSize(const uint8_t* packetList, size_t available) {
    if (!packetList || available < 4) return 0;
    uint32_t count;
    std::memcpy(&count, packetList, 4);
    size_t size = 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (available - size < 10) return 0;
        uint16_t length;
        std::memcpy(&length, packetList + size + 8, 2);
        if (available - size - 10 < length) return 0;
        size += 10 + length;
    }
    return size;
}

void midiReadProc(const uint8_t* packetList, void* readProcRefCon, void* srcConnRefCon) {
    const size_t listSize = MIDIPacketListSize(packetList);
    std::vector<uint8_t> block(2 * sizeof(void*) + listSize, 0);
    std::memcpy(block.data(), &readProcRefCon, sizeof(void*));
    std::memcpy(block.data() + sizeof(void*), &srcConnRefCon, sizeof(void*));
    if (listSize) std::memcpy(block.data() + 2 * sizeof(void*), packetList, listSize);
    AddToMessageQueue(platform::Data(std::move(block)));
}

void receivePendingPacketList(const platform::Data& message, void*) {
    // A message too short for its two references and a packet count carries nothing.
    if (message.length() >= 2 * sizeof(void*) + 4) {
        void* streamRef;
        void* sourceRef;
        std::memcpy(&streamRef, message.bytes(), sizeof(void*));
        std::memcpy(&sourceRef, message.bytes() + sizeof(void*), sizeof(void*));
        try {
            if (auto* stream = static_cast<AMInputStream*>(streamRef)) {
                if (AMMessageParser* parser = stream->parserForSourceConnectionRefCon(sourceRef))
                    parser->takePacketList(message.bytes() + 2 * sizeof(void*),
                                           message.length() - 2 * sizeof(void*));
            }
        } catch (const std::exception&) {
            // The input stream's own failures are dropped, as the run loop would.
        }
    }
    platform::NSLog("receivePendingPacketList");
}
