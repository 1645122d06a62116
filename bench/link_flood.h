#pragma once
// The link flood benchmarks' shared parts: one burst of 10,000 records sent from another
// thread over loopback TCP, and the longest main-loop turn while the receiver reads them.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "common/link/phone_record.h"
#include "platform/foundation/runloop.h"

constexpr int kRecords = 10000;

// kRecords records of one message (MSG1, the counter as MSG2, MSG3), back to back.
inline std::vector<uint8_t> floodBurst(int msg1, int msg3) {
    std::vector<uint8_t> burst;
    for (int n = 0; n < kRecords; ++n) {
        const auto r = phonelink::makeRecord(msg1, n & 0xff, msg3, nullptr);
        burst.insert(burst.end(), r.begin(), r.end());
    }
    return burst;
}

// Connects to the loopback port and sends the bytes; keeps the connection open for `hold`
// after the last byte (a receiver may take the end as a lost peer).
inline void sendBurst(int port, const std::vector<uint8_t>& bytes, std::chrono::milliseconds hold) {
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
        if (hold.count() > 0) std::this_thread::sleep_for(hold);
    }
    ::close(fd);
}

// Turns the main loop until `decoded` reaches kRecords (30 s at the most); raises
// `longest` (microseconds) to the longest turn and counts the turns.
inline void drainFlood(platform::RunLoop& loop, const int& decoded, double& longest, long& turns) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (decoded < kRecords && std::chrono::steady_clock::now() < end) {
        const auto t0 = std::chrono::steady_clock::now();
        loop.runOnce();
        longest = std::max(
            longest,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++turns;
    }
}

// The rows' figures; the goal is no turn longer than a 0.01 s tick.
inline void reportFlood(benchmark::State& state, double longest, long turns, int decoded) {
    state.counters["longest_event_us"] = longest;
    state.counters["x_goal_10ms"] = longest / 10000.0;
    state.counters["turns"] =
        benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
    state.counters["records"] = decoded;
}
