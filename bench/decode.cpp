// Decoding a long recorded device stream into the record buffers, at 10 million records a
// second at least: "x_goal_10M" is 10 million over the rate reached (goal <= 1). Beside it,
// records_per_s, and x_fastest_device, how many times faster than the fastest device (1,920
// records a second) that is. Rates are by wall time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/decode.h"
#include "desktop/acquisition/globals.h"
#include "platform/foundation/notification.h"

namespace {

constexpr int kRecords = 200000;
constexpr double kFastestDevice = 1920.0;
constexpr double kGoalRate = 10e6;

// A recorded stream: four channels of sines, 16-byte records, with the occasional reply.
const std::string& recordedStream() {
    static const std::string stream = [] {
        std::string s;
        s.reserve(size_t(kRecords) * 16 + 1024);
        char text[24];
        for (int i = 0; i < kRecords; ++i) {
            int v[4];
            for (int c = 0; c < 4; ++c) v[c] = 512 + int(400 * std::sin(0.05 * i * (c + 1)));
            std::snprintf(text, sizeof text, "%03X %03X %03X %03X\r", v[0], v[1], v[2], v[3]);
            s += text;
            if (i % 5000 == 4999) s += "bl 3F0\r";
        }
        return s;
    }();
    return stream;
}

// The records decoded a second by wall time, and that over the fastest device's rate.
void reportRecords(benchmark::State& state, const sidebyside::WallClock& wall, int records) {
    const double rate = wall.perSecond(static_cast<double>(state.iterations()) * records);
    state.counters["records_per_s"] = rate;
    state.counters["x_fastest_device"] = rate / kFastestDevice;
}

void setUpBuffers() {
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(kRecords + 1000);
    port.recCleare();
    port.resetDecoderState();
    ploop = 0;
    DeviceConfig = 3;
    setRecModeX = 1;
    setPauseX = 0;
    setLoopModeX = 1;  // wrap instead of stopping at the end
    oldBluetooth = 0;
    UploadStartZ = 0;
}

// The splitter and record decoder on batches the size eight reads of a fast device give.
void BM_DecodeBatches(benchmark::State& state) {
    setUpBuffers();
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    const std::string& stream = recordedStream();
    const size_t batch = static_cast<size_t>(state.range(0));
    sidebyside::WallClock wall;
    wall.start();
    for (auto _ : state) {
        ploop = 0;
        for (size_t at = 0; at < stream.size(); at += batch) {
            const size_t n = std::min(batch, stream.size() - at);
            port.printNumberSTR(reinterpret_cast<const uint8_t*>(stream.data() + at), static_cast<int>(n));
        }
        benchmark::DoNotOptimize(ploop.load());
    }
    wall.stop();
    reportRecords(state, wall, kRecords);
    const double rate = state.counters["records_per_s"].value;
    state.counters["x_goal_10M"] = rate > 0.0 ? kGoalRate / rate : 0.0;
}
BENCHMARK(BM_DecodeBatches)->Arg(240)->Arg(4096)->Unit(benchmark::kMillisecond);

// The whole hand-over: reads collected eight at a time, the synchronous notification, the parse.
void BM_CollectAndDecode(benchmark::State& state) {
    setUpBuffers();
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(&port, needUpdateDataBufferNotification,
                       [&port](const platform::Notification& n) { port.needUpdateDataBuffer(n); });
    const std::string& stream = recordedStream();
    const size_t read = 64;  // about one 15 ms read at 1,920 records per second... and more
    sidebyside::WallClock wall;
    wall.start();
    for (auto _ : state) {
        ploop = 0;
        for (size_t at = 0; at < stream.size(); at += read) {
            const size_t n = std::min(read, stream.size() - at);
            port.collectBytes(reinterpret_cast<const uint8_t*>(stream.data() + at), static_cast<int>(n));
        }
        benchmark::DoNotOptimize(ploop.load());
    }
    wall.stop();
    center.removeObserver(&port);
    reportRecords(state, wall, kRecords);
}
BENCHMARK(BM_CollectAndDecode)->Unit(benchmark::kMillisecond);

// With the live upload running, every record also copies the 2,000-sample upload window.
void BM_DecodeWithUploadCopy(benchmark::State& state) {
    setUpBuffers();
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    UploadStartZ = 1;
    ploopRockNet = 1000;
    const std::string& stream = recordedStream();
    const size_t records = 20000;
    sidebyside::WallClock wall;
    wall.start();
    for (auto _ : state) {
        ploop = 0;
        port.printNumberSTR(reinterpret_cast<const uint8_t*>(stream.data()), static_cast<int>(records * 16));
        benchmark::DoNotOptimize(ploop.load());
    }
    wall.stop();
    UploadStartZ = 0;
    reportRecords(state, wall, static_cast<int>(records));
}
BENCHMARK(BM_DecodeWithUploadCopy)->Unit(benchmark::kMillisecond);

}  // namespace
