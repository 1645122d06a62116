// A phone flooding the link with 10,000 records in one burst: how long the longest main-loop
// turn takes while the records are read (each read event decodes at most 64 of them).
// Goal: no turn longer than the 0.01 s tick (x_goal_10ms).
#include <filesystem>

#include "bench/link_flood.h"
#include "desktop/network/AMSoundControllerX.h"
#include "desktop/network/globals.h"
#include "desktop/network/phone_record.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/net/service.h"

namespace {

void BM_FloodLongestEvent(benchmark::State& state) {
    platform::LogCapture quiet;
    platform::RunLoop::bindMainThread();
    auto& loop = platform::RunLoop::main();
    loop.useVirtualClock(0.0);
    const auto folder =
        std::filesystem::temp_directory_path() / ("xelo-bench-link-" + std::to_string(::getpid()));
    platform::net::setServiceDirectory(platform::net::makeLoopbackDirectory(folder.string()));
    AMSoundControllerX::registerInterface();
    const std::vector<uint8_t> burst = floodBurst(16 + 13, phonelink::kSet);
    int decoded = 0;
    int owner = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &owner, phonelink::kSelectNotificationNames[12], [&](const platform::Notification&) { ++decoded; });
    double longest = 0;
    long turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* link = AMSoundControllerX::showIphoneServer();
        loop.advance(0.3);
        const int port = link->server() ? link->server()->port() : 0;
        decoded = 0;
        std::thread phone(sendBurst, port, std::cref(burst), std::chrono::milliseconds(0));
        state.ResumeTiming();
        drainFlood(loop, decoded, longest, turns);
        state.PauseTiming();
        phone.join();
        if (link->movieWindow) link->movieWindow->close();
        state.ResumeTiming();
    }
    platform::NotificationCenter::defaultCenter().removeObserver(&owner);
    reportFlood(state, longest, turns, decoded);
    platform::net::setServiceDirectory(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FloodLongestEvent)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
