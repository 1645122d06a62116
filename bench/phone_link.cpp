// A desktop flooding the phone's link with 10,000 records in one burst: how long the longest
// main-loop turn takes while the phone reads them (each read event decodes at most 64).
// Goal: no turn longer than the 0.01 s accelerometer tick (x_goal_10ms).
#include <filesystem>

#include "bench/link_flood.h"
#include "phone/core/AppDelegate.h"
#include "phone/core/globals.h"
#include "phone/runtime/application.h"
#include "phone/runtime/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/net/service.h"

namespace {

void BM_PhoneFloodLongestEvent(benchmark::State& state) {
    platform::LogCapture quiet;
    platform::RunLoop::bindMainThread();
    auto& loop = platform::RunLoop::main();
    loop.useVirtualClock(0.0);
    const auto folder =
        std::filesystem::temp_directory_path() / ("pulvane-bench-link-" + std::to_string(::getpid()));
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    platform::net::setServiceDirectory(platform::net::makeLoopbackDirectory((folder / "services").string()));
    const std::vector<uint8_t> burst = floodBurst(16 + 5, phonelink::kRelease);
    int decoded = 0;
    int owner = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &owner, phonelink::kUnselectNotificationNames[4], [&](const platform::Notification&) { ++decoded; });
    double longest = 0;
    long turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        phone::Screen::main().reset();
        auto app = pulvane::AppDelegate::loadMainInterface();
        phone::Application::shared().finishLaunching();
        for (int i = 0; i < 100 && !app->isListening(); ++i) loop.runOnce();
        const int port = app->_server ? app->_server->port() : 0;
        decoded = 0;
        // Stays open until the phone has read everything: an end would show its alert.
        std::thread desktop(sendBurst, port, std::cref(burst), std::chrono::milliseconds(200));
        state.ResumeTiming();
        drainFlood(loop, decoded, longest, turns);
        state.PauseTiming();
        desktop.join();
        app.reset();
        phone::Accelerometer::sharedAccelerometer().reset();
        state.ResumeTiming();
    }
    platform::NotificationCenter::defaultCenter().removeObserver(&owner);
    reportFlood(state, longest, turns, decoded);
    phone::Screen::main().reset();
    platform::net::setServiceDirectory(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PhoneFloodLongestEvent)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
