#pragma once
// The phone link on a virtual clock: a private loopback service folder, the link globals
// at their start values, alerts answered with the first button, the log captured, and
// helpers that pump the main run loop until the desktop side has acted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "desktop/network/AMSoundControllerX.h"
#include "desktop/network/globals.h"
#include "desktop/network/phone_door.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/net/service.h"
#include "platform/net/socket.h"
#include "tests/support/phone_peer.h"
#include "tests/support/test_output.h"

// Counts the posts of one notification name while it lives.
class PostCounter {
  public:
    explicit PostCounter(const std::string& name) {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, name, [this](const platform::Notification&) { ++count; });
    }
    ~PostCounter() { platform::NotificationCenter::defaultCenter().removeObserver(this); }
    int count = 0;
};

// The paired phones kept in a configuration folder of the test's own while it lives; at its
// end peers present their own addresses again and the configuration folder is the old one.
class PairingFolder {
  public:
    explicit PairingFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    }
    ~PairingFolder() {
        TCPServer::presentPeerAddressForTesting("");
        if (saved_)
            ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    PairingFolder(const PairingFolder&) = delete;
    PairingFolder& operator=(const PairingFolder&) = delete;
    // The file of paired phones as it stands ("" when there is none).
    std::string pairedFile() const {
        std::ifstream in(folder_ / "config" / "Xelo" / PhoneDoor::kPairedPhonesFile);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::filesystem::path folder_;
    std::optional<std::string> saved_;
};

class LinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(100.0);
        folder = testFolder() / ("link-test-" + std::to_string(++serial));
        std::filesystem::remove_all(folder);
        platform::net::setServiceDirectory(platform::net::makeLoopbackDirectory(folder.string(), 0.25));
        platform::Alert::resetAnswerPolicy();
        platform::Alert::clearShown();
        iPhoneConnect = 0;
        PeerDisconnected = 1;
        iPhoneAutoReconnect = 1;
        iPhoneConnectionMessage = "iPhoneConnectionMessage";
        senderName.clear();
        sendToIphoneX = 0;
        sendToIphoneY = 0;
        PlaymodeX = 1;
        BSModeA = BSModeB = BSModeAX = BSModeBX = 0;
        std::fill(std::begin(bY), std::end(bY), 0);
        std::fill(std::begin(buY), std::end(buY), 0);
        std::fill(std::begin(bYb), std::end(bYb), 0);
        std::fill(std::begin(DataOut), std::end(DataOut), 0);
        AMSoundControllerX::registerInterface();
        log = std::make_unique<platform::LogCapture>();
    }

    void TearDown() override {
        closeWindow();
        platform::RunLoop::main().reset();
        platform::net::setServiceDirectory(nullptr);
        platform::net::Listener::failSocketCreationForTesting(0);
        std::filesystem::remove_all(folder);
        log.reset();
    }

    AMSoundControllerX* openWindow() {
        link = AMSoundControllerX::showIphoneServer();
        return link;
    }
    void closeWindow() {
        if (auto* c = AMSoundControllerX::current())
            if (c->movieWindow && c->movieWindow->isOpen()) c->movieWindow->close();
        link = nullptr;
    }

    // Runs main-loop turns (no virtual time passes) until the condition holds.
    bool pump(const std::function<bool()>& done, double seconds = 3.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (platform::RunLoop::main().runOnce() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Lets virtual time pass: the link's timers fire.
    void tick(double seconds) { platform::RunLoop::main().advance(seconds); }

    // The published entries of the loopback folder.
    int entries() const {
        int n = 0;
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(folder, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
            if (it->path().extension() == ".service") ++n;
        return n;
    }

    // A phone connected to the open window's link, with both streams open.
    bool connectPeer(PhonePeer& peer) {
        return peer.find() && peer.connect() && pump([&] { return link && link->isOpen(); });
    }

    size_t count(const std::string& text) const {
        const std::string all = log->text();
        size_t n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++n;
        return n;
    }

    std::filesystem::path folder;
    std::unique_ptr<platform::LogCapture> log;
    AMSoundControllerX* link = nullptr;
    static inline int serial = 0;
};
