#pragma once
// A clean phone for each test: a private configuration folder (with a space in its path),
// the program's values at their start, an empty screen, the main run loop on a virtual
// clock, no hooks, and web views that never reach the network (every page fails).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "phone/core/AppDelegate.h"
#include "phone/core/globals.h"
#include "phone/core/settings.h"
#include "phone/runtime/application.h"
#include "phone/runtime/webview.h"
#include "phone/runtime/window.h"
#include "platform/foundation/files.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/net/service.h"
#include "tests/support/test_output.h"

// Answers every address, on the next turn of the main run loop, with a failure.
class OfflineURLLoader : public phone::URLLoader {
  public:
    std::shared_ptr<void> load(const std::string& address, std::function<void(const phone::URLResponse&)> done) override {
        auto handle = std::make_shared<int>(0);
        std::weak_ptr<int> alive = handle;
        platform::RunLoop::main().perform([alive, done, address] {
            if (!alive.expired()) done({false, {}, "offline: " + address});
        });
        return handle;
    }
};

class PhoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = testFolder("pulvane test");
        oldConfig_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        clock_ = &platform::RunLoop::main().useVirtualClock(100.0);
        // The phone publishes itself at launch: in a folder of its own, never on the network.
        platform::net::setServiceDirectory(platform::net::makeLoopbackDirectory((folder_ / "services").string(), 0.25));
        pulvane::resetGlobals();
        pulvane::AppDelegate::hooks() = {};
        phone::Screen::main().reset();
        phone::Application::shared().reset();
        phone::Accelerometer::sharedAccelerometer().reset();
        phone::defaultURLLoader() = std::make_shared<OfflineURLLoader>();
    }
    void TearDown() override {
        phone::Accelerometer::sharedAccelerometer().reset();
        phone::Screen::main().reset();
        phone::Application::shared().reset();
        pulvane::AppDelegate::hooks() = {};
        phone::defaultURLLoader() = phone::makeHTTPLoader();
        platform::RunLoop::main().reset();
        platform::net::setServiceDirectory(nullptr);
        if (oldConfig_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    std::filesystem::path settingsPath() const { return pulvane::settings::pathOf("Pulvane.txt"); }
    void writeSettings(const std::string& text) {
        std::filesystem::create_directories(settingsPath().parent_path());
        ASSERT_EQ(platform::writeFileAtomically(settingsPath().string(), text.data(), text.size()), "");
    }
    // The file's value texts ("" for a missing key, "?" for no readable file).
    std::string fileValue(const std::string& key) const {
        auto dict = pulvane::settings::read("Pulvane.txt");
        if (!dict) return "?";
        auto it = dict->find(key);
        return it == dict->end() || !it->second.isString() ? "" : *it->second.string();
    }

    std::filesystem::path folder_;
    std::string oldConfig_;
    platform::VirtualClock* clock_ = nullptr;
};
