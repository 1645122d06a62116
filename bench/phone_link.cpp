// A desktop flooding the phone's link with 10,000 records in one burst: how long the longest
// main-loop turn takes while the phone reads them (each read event decodes at most 64).
// Goal: no turn longer than the 0.01 s accelerometer tick (x_goal_10ms).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "common/link/phone_record.h"
#include "phone/core/AppDelegate.h"
#include "phone/core/globals.h"
#include "phone/runtime/application.h"
#include "phone/runtime/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/net/service.h"

namespace {

constexpr int kRecords = 10000;

void sendBurst(int port, const std::vector<uint8_t>& bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        // Stays open until the phone has read everything: an end would show its alert.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ::close(fd);
}

void BM_PhoneFloodLongestEvent(benchmark::State& state) {
    platform::LogCapture quiet;
    platform::RunLoop::bindMainThread();
    auto& loop = platform::RunLoop::main();
    loop.useVirtualClock(0.0);
    const auto folder = std::filesystem::temp_directory_path() / ("pulvane-bench-link-" + std::to_string(::getpid()));
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    platform::net::setServiceDirectory(platform::net::makeLoopbackDirectory((folder / "services").string()));
    std::vector<uint8_t> burst;
    for (int n = 0; n < kRecords; ++n) {
        const auto r = phonelink::makeRecord(16 + 5, n & 0xff, phonelink::kRelease, nullptr);
        burst.insert(burst.end(), r.begin(), r.end());
    }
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
        std::thread desktop(sendBurst, port, std::cref(burst));
        state.ResumeTiming();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (decoded < kRecords && std::chrono::steady_clock::now() < end) {
            const auto t0 = std::chrono::steady_clock::now();
            loop.runOnce();
            longest = std::max(longest,
                               std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            ++turns;
        }
        state.PauseTiming();
        desktop.join();
        app.reset();
        phone::Accelerometer::sharedAccelerometer().reset();
        state.ResumeTiming();
    }
    platform::NotificationCenter::defaultCenter().removeObserver(&owner);
    state.counters["longest_event_us"] = longest;
    state.counters["x_goal_10ms"] = longest / 10000.0;
    state.counters["turns"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
    state.counters["records"] = decoded;
    phone::Screen::main().reset();
    platform::net::setServiceDirectory(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PhoneFloodLongestEvent)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
