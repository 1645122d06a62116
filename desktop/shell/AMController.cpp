#include "desktop/shell/AMController.h"

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hold.h"
#include "platform/appkit/interface.h"

void AMTransferServer::slowTransfer() {
    // The reader stays inside its gate while it waits for the port's next bytes, and a
    // thread waiting at the gate is woken at each of the reader's steps, mostly in vain. The
    // reader's own handler has parsed most batches already: with nothing pending the pass
    // does not wait there. A batch handed over after this look comes with a request of its own.
    if (onBuffer.load(std::memory_order_acquire) != 1) return;
    acquisition::Gate gate;
    if (gate.open()) AMSerialPort::sharedAMSerialPort().putToData();
}

AMController& AMController::sharedAMController() {
    // A function-local static: concurrent first requests (reader and main thread) are safe.
    static AMController& controller = []() -> AMController& {
        static AMController instance;
        instance.init();
        return instance;
    }();
    return controller;
}

AMController::~AMController() { stop(); }

AMController& AMController::init() {
    std::lock_guard lock(lifeMutex_);
    if (!thread_.joinable())
        thread_ = std::jthread([this](std::stop_token token) { connectWithPorts(token); });
    return *this;
}

void AMController::connectWithPorts(std::stop_token token) {
    AMTransferServer server;
    uint64_t handled = requests_.load(std::memory_order_acquire);
    transferServer.store(&server, std::memory_order_release);  // setServer:
    while (!token.stop_requested()) {
        requests_.wait(handled, std::memory_order_acquire);
        if (token.stop_requested()) break;
        handled = requests_.load(std::memory_order_acquire);
        // Requests that arrived meanwhile are served by this one pass: the port object
        // holds one pending block, and its flag says whether it still needs parsing.
        if (transferWork)
            transferWork();
        else
            server.slowTransfer();
    }
    transferServer.store(nullptr, std::memory_order_release);
}

void AMController::doSomethingSlow(int) {
    if (transferServer.load(std::memory_order_acquire) == nullptr) return;
    requests_.fetch_add(1, std::memory_order_release);
    requests_.notify_one();
}

void AMController::doSomethingSlower(int) {
    // slowerTransfer: does nothing on the server, so nothing needs to travel.
    slowerRequests_.fetch_add(1, std::memory_order_relaxed);
}

void AMController::showAboutPanel(platform::Control*) {
    // The panel's interface brings the panel already open to the front rather than making a
    // second one, and makes it again once it was closed.
    platform::loadNibNamed("InfoPanel", *this);
}

void AMController::stop() {
    std::lock_guard lock(lifeMutex_);
    if (!thread_.joinable()) return;
    thread_.request_stop();
    requests_.fetch_add(1, std::memory_order_release);
    requests_.notify_all();
    thread_.join();
    thread_ = std::jthread();
}
