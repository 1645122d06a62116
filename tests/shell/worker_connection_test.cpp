#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hold.h"
#include "desktop/shell/AMController.h"

namespace {

// One pending block and its ready flag, as the port object keeps them: whoever clears the
// flag first parses the block. The flag carries the block's number + 1 (0: none pending),
// so the block taken is the block the flag was cleared for.
struct BlockParser {
    std::atomic<int> ready{0};
    std::unique_ptr<std::atomic<int>[]> parses;
    explicit BlockParser(int blocks) : parses(new std::atomic<int>[static_cast<size_t>(blocks)]) {
        for (int i = 0; i < blocks; ++i) parses[static_cast<size_t>(i)] = 0;
    }
    void putToData() {
        const int block = ready.exchange(0, std::memory_order_acq_rel);
        if (block == 0) return;
        parses[static_cast<size_t>(block - 1)].fetch_add(1);
    }
};

// The reader's side: hands over each block, parses every other one in its own notification
// handler, and asks the transfer server for the rest.
void readBlocks(AMController& controller, BlockParser& parser, int blocks) {
    for (int i = 0; i < blocks; ++i) {
        // The port object holds one block: the next read waits until it has been taken.
        while (parser.ready.load(std::memory_order_acquire) != 0) std::this_thread::yield();
        parser.ready.store(i + 1, std::memory_order_release);
        if (i % 2 == 1) parser.putToData();
        controller.doSomethingSlow(1);
    }
    while (parser.ready.load(std::memory_order_acquire) != 0) std::this_thread::yield();
}

void waitForServer(const AMController& controller) {
    while (!controller.serverRegistered()) std::this_thread::yield();
}

}  // namespace

TEST(WorkerThreadConnection, EveryBlockIsParsedExactlyOnceByTheReaderOrTheServer) {
    constexpr int kBlocks = 100000;
    BlockParser parser(kBlocks);
    AMController controller;
    std::atomic<int> serverPasses{0};
    controller.transferWork = [&] {
        ++serverPasses;
        parser.putToData();
    };
    controller.init();
    waitForServer(controller);
    std::thread reader([&] { readBlocks(controller, parser, kBlocks); });
    reader.join();
    controller.stop();
    int wrong = 0;
    for (int i = 0; i < kBlocks; ++i)
        if (parser.parses[static_cast<size_t>(i)] != 1) ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(serverPasses.load(), 0);
}

TEST(WorkerThreadConnection, RepeatedInitsKeepOneServerAndExactlyOnceParsing) {
    constexpr int kBlocks = 2000;
    BlockParser parser(kBlocks);
    AMController controller;
    controller.transferWork = [&] { parser.putToData(); };
    controller.init();
    controller.init();
    controller.init();  // the first brain-note window's init
    waitForServer(controller);
    readBlocks(controller, parser, kBlocks);
    controller.stop();
    for (int i = 0; i < kBlocks; ++i) ASSERT_EQ(parser.parses[static_cast<size_t>(i)], 1) << i;
}

TEST(WorkerThreadConnection, TheReaderNeverWaitsForTheServer) {
    AMController controller;
    // Before the server has registered the request does nothing.
    controller.doSomethingSlow(1);
    EXPECT_FALSE(controller.serverRegistered());

    std::latch release(1);
    std::atomic<int> passes{0};
    controller.transferWork = [&] {
        ++passes;
        release.wait();
    };
    controller.init();
    waitForServer(controller);
    controller.doSomethingSlow(1);
    while (passes.load() == 0) std::this_thread::yield();
    // The server is stuck in its work; requests still return at once.
    for (int i = 0; i < 10000; ++i) controller.doSomethingSlow(1);
    release.count_down();
    controller.stop();
    EXPECT_GE(passes.load(), 1);
    EXPECT_FALSE(controller.serverRegistered());
    // Stopped: requests are dropped, nothing waits.
    controller.doSomethingSlow(1);
}

// The reader asks for a transfer after every batch, from inside its read step (its gate),
// and its own notification handler has mostly parsed the batch by then. The server's pass
// must not wait for that step to end only to find nothing to do: the waits woke both
// threads once more a batch. A batch still pending is taken as before.
TEST(WorkerThreadConnection, ATransferWithNothingPendingDoesNotWaitForTheReadersStep) {
    AMTransferServer server;
    std::latch inside(1);
    std::atomic<bool> transferReturned{false}, stepEnded{false};
    onBuffer.store(0);
    std::thread reader([&] {
        acquisition::Gate step;
        inside.count_down();
        // Were the pass to wait at the gate, the step ends after a minute and the test fails
        // instead of hanging.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!transferReturned.load() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        stepEnded.store(true);
    });
    inside.wait();
    server.slowTransfer();
    const bool waited = stepEnded.load();
    transferReturned.store(true);
    reader.join();
    EXPECT_FALSE(waited);

    onBuffer.store(1);
    server.slowTransfer();
    EXPECT_EQ(onBuffer.load(), 0);
}
