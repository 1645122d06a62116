#pragma once
// The worker-thread connection: takes the parsing of freshly read device bytes off the
// device-reader thread. The reader asks with doSomethingSlow(), which never waits; the
// transfer-server thread then runs the port object's putToData(), whose atomic
// test-and-clear of the block-ready flag makes every block parse exactly once, whether
// the reader's own notification handler or the server gets it first.
//
// The one server thread is kept across repeated init(); it is stoppable and joinable.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {
class Control;
}

// The server side: one instance lives on the transfer thread.
class AMTransferServer {
  public:
    int32_t transferCount = 0;
    void slowTransfer();  // runs putToData on the shared port object
    void slowerTransfer() {}
};

class AMController {
  public:
    // Any thread. Made and initialised on first request.
    static AMController& sharedAMController();

    // Main thread. Starts the transfer thread unless it runs already.
    AMController& init();
    // Any thread (the reader thread). One-way: asks the server to run slowTransfer and
    // returns at once; before the server has registered it does nothing.
    void doSomethingSlow(int);
    void doSomethingSlower(int);
    void outputString(const char*) {}
    // Main thread: the About panel from the "InfoPanel" interface file, one for the program.
    void showAboutPanel(platform::Control* sender);

    // Main thread: stops the transfer thread and waits for it (termination, tests).
    void stop();
    bool serverRegistered() const { return transferServer.load(std::memory_order_acquire) != nullptr; }

    // What the server runs for each request; by default the port object's putToData.
    // Set before init (tests).
    std::function<void()> transferWork;

    AMController() = default;
    ~AMController();
    AMController(const AMController&) = delete;
    AMController& operator=(const AMController&) = delete;

  private:
    void connectWithPorts(std::stop_token token);

    std::mutex lifeMutex_;
    std::jthread thread_;
    std::atomic<AMTransferServer*> transferServer{nullptr};
    std::atomic<uint64_t> requests_{0};  // slow requests sent
    std::atomic<uint64_t> slowerRequests_{0};
};
