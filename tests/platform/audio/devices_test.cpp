// Sound devices and streams: re-blocking of any device buffer into 512-frame blocks, the
// in-process system's lists, clocked input from a file, captured output, format
// listeners, and the sound card system on a machine without one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/audio/devices.h"
#include "platform/audio/sound_file.h"
#include "platform/audio/virtual_system.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "tests/support/test_output.h"

using namespace platform;
using namespace platform::audio;

namespace {

// Keeps every block it is given.
class BlockRecorder final : public InputSink {
  public:
    void input(const float* const* channels, int channelCount, int frames, double sampleTime) override {
        EXPECT_EQ(frames, kInputBlockFrames);
        times.push_back(sampleTime);
        for (int c = 0; c < channelCount; ++c) {
            if (static_cast<int>(data.size()) <= c) data.resize(static_cast<size_t>(c) + 1);
            data[static_cast<size_t>(c)].insert(data[static_cast<size_t>(c)].end(), channels[c],
                                                channels[c] + frames);
        }
        this->channels = channelCount;
        blocks.fetch_add(1);
    }
    std::vector<double> times;
    std::vector<std::vector<float>> data;
    int channels = 0;
    std::atomic<int> blocks{0};
};

// Interleaved stereo ramp: left = frame + 1, right = -(frame + 1).
std::vector<float> stereoRamp(int frames) {
    std::vector<float> v;
    for (int i = 0; i < frames; ++i) {
        v.push_back(static_cast<float>(i + 1));
        v.push_back(-static_cast<float>(i + 1));
    }
    return v;
}

class VirtualClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RunLoop::bindMainThread();
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(0.0);
    }
    void TearDown() override { RunLoop::main().reset(); }
};

}  // namespace

struct ReblockCase {
    int deviceFrames;
    const char* name;
};
void PrintTo(const ReblockCase& c, std::ostream* os) { *os << c.name; }

class ReblockerTest : public ::testing::TestWithParam<ReblockCase> {};

// Device buffers of any size come out as contiguous 512-frame blocks with the time of
// their first frame; the part block left at the end waits for more.
TEST_P(ReblockerTest, CutsDeviceBuffersInto512FrameBlocks) {
    const int size = GetParam().deviceFrames;
    Reblocker reblocker;
    reblocker.reset(2);
    BlockRecorder rec;
    const auto ramp = stereoRamp(size * 7);
    for (int b = 0; b < 7; ++b)
        reblocker.push(&ramp[static_cast<size_t>(b * size * 2)], size, 1000.0 + b * size, rec);
    const int expected = size * 7 / kInputBlockFrames;
    ASSERT_EQ(rec.blocks.load(), expected);
    for (int k = 0; k < expected; ++k)
        EXPECT_EQ(rec.times[static_cast<size_t>(k)], 1000.0 + k * kInputBlockFrames);
    for (int i = 0; i < expected * kInputBlockFrames; ++i) {
        ASSERT_EQ(rec.data[0][static_cast<size_t>(i)], static_cast<float>(i + 1)) << i;
        ASSERT_EQ(rec.data[1][static_cast<size_t>(i)], -static_cast<float>(i + 1)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(DeviceBuffers, ReblockerTest,
                         ::testing::Values(ReblockCase{256, "Frames256"}, ReblockCase{512, "Frames512"},
                                           ReblockCase{1024, "Frames1024"}, ReblockCase{300, "Frames300"},
                                           ReblockCase{4096, "Frames4096"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A jump in the device clock (frames lost) drops the part block, so no block mixes
// frames from both sides of the gap.
TEST(Reblocker, GapDropsThePartBlock) {
    Reblocker reblocker;
    reblocker.reset(1);
    BlockRecorder rec;
    std::vector<float> a(300, 1.0f), b(512, 2.0f);
    reblocker.push(a.data(), 300, 0.0, rec);
    reblocker.push(b.data(), 512, 5000.0, rec);
    ASSERT_EQ(rec.blocks.load(), 1);
    EXPECT_EQ(rec.times[0], 5000.0);
    for (float v : rec.data[0]) EXPECT_EQ(v, 2.0f);
}

// A sink that takes the device's buffers as they come gets every frame at once, larger
// buffers cut to at most 512 frames, and nothing is held back for a later block.
TEST(Reblocker, ASinkTakingDeviceBuffersGetsEveryFrameAsItComes) {
    class AsTheyCome final : public InputSink {
      public:
        bool takesDeviceBuffers() const override { return true; }
        void input(const float* const* channels, int, int frames, double sampleTime) override {
            sizes.push_back(frames);
            times.push_back(sampleTime);
            data.insert(data.end(), channels[0], channels[0] + frames);
        }
        std::vector<int> sizes;
        std::vector<double> times;
        std::vector<float> data;
    } sink;
    Reblocker reblocker;
    reblocker.reset(2);
    const auto ramp = stereoRamp(441 + 1300);
    reblocker.push(ramp.data(), 441, 0.0, sink);
    reblocker.push(&ramp[441 * 2], 1300, 441.0, sink);
    EXPECT_EQ(sink.sizes, (std::vector<int>{441, 512, 512, 276}));
    EXPECT_EQ(sink.times, (std::vector<double>{0, 441, 953, 1465}));
    ASSERT_EQ(sink.data.size(), 1741u);
    for (size_t i = 0; i < sink.data.size(); ++i) ASSERT_EQ(sink.data[i], static_cast<float>(i + 1)) << i;
}

TEST_F(VirtualClockTest, ListsDevicesWithIdsByPositionAndDefaults) {
    VirtualDevice out, in;
    out.info.name = "Speakers";
    out.info.outputChannels = 2;
    in.info.name = "Microphone";
    in.info.inputChannels = 1;
    in.info.defaultInput = true;
    VirtualAudioSystem system({out, in}, true);
    const auto devices = system.devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].id, 1u);
    EXPECT_EQ(devices[1].id, 2u);
    EXPECT_EQ(system.defaultDevice(true), 2u);
    // No output marked default: the first device with output channels.
    EXPECT_EQ(system.defaultDevice(false), 1u);
    std::string error;
    BlockRecorder rec;
    EXPECT_EQ(system.openInput(1, 2, rec, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(system.openInput(9, 2, rec, error), nullptr);
}

// The file backend plays a sound file through the device's own buffer size; the sink
// gets it re-blocked, on the virtual clock, with the device clock as time.
TEST_F(VirtualClockTest, FileInputArrivesReblockedOnTheClock) {
    const auto path = testFolder() / "devices_ramp.wav";
    ASSERT_TRUE(writeFloatWav(path.string(), 44100, 2, stereoRamp(4096)));
    auto system = makeFileAudioSystem(path.string(), true);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->devices()[0].inputChannels, 2);
    BlockRecorder rec;
    std::string error;
    auto stream = system->openInput(1, 2, rec, error);
    ASSERT_NE(stream, nullptr) << error;
    EXPECT_EQ(stream->sampleRate(), 44100.0);
    ASSERT_TRUE(stream->start());
    RunLoop::main().advance(4096.0 / 44100.0 + 1e-6);
    ASSERT_EQ(rec.blocks.load(), 8);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(rec.data[1][static_cast<size_t>(i)], -static_cast<float>(i + 1));
    StreamTime t;
    ASSERT_TRUE(stream->currentTime(t));
    EXPECT_EQ(t.sampleTime, 4096.0);
    // After the file: silence.
    RunLoop::main().advance(512.0 / 44100.0);
    ASSERT_EQ(rec.blocks.load(), 9);
    EXPECT_EQ(rec.data[0].back(), 0.0f);
    stream->stop();
    RunLoop::main().advance(0.1);
    EXPECT_EQ(rec.blocks.load(), 9);
}

// A mono device asked for two channels gives one; a device buffer of 256 frames still
// reaches the sink in 512-frame blocks.
TEST_F(VirtualClockTest, MonoDeviceWithSmallBuffers) {
    VirtualDevice d;
    d.info.name = "Mono";
    d.info.inputChannels = 1;
    d.info.inputBufferFrames = 256;
    for (int i = 0; i < 2048; ++i) d.inputFrames.push_back(static_cast<float>(i));
    VirtualAudioSystem system({d}, true);
    BlockRecorder rec;
    std::string error;
    auto stream = system.openInput(1, 2, rec, error);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->channels(), 1);
    EXPECT_EQ(stream->bufferFrames(), 256);
    stream->start();
    RunLoop::main().advance(3 * 256 / 44100.0 + 1e-6);
    EXPECT_EQ(rec.blocks.load(), 1);
    EXPECT_EQ(rec.channels, 1);
    EXPECT_EQ(rec.data[0][511], 511.0f);
}

// Output streams ask their source for each buffer and the capture keeps it.
TEST_F(VirtualClockTest, OutputIsCaptured) {
    class Counter final : public OutputSource {
      public:
        void output(float* const* channels, int count, int frames, double sampleTime) override {
            times.push_back(sampleTime);
            for (int c = 0; c < count; ++c)
                for (int i = 0; i < frames; ++i) channels[c][i] = static_cast<float>(c * 1000 + i);
        }
        std::vector<double> times;
    } source;
    VirtualDevice d;
    d.info.outputChannels = 2;
    d.info.outputBufferFrames = 128;
    d.outputClockStart = 7000;
    VirtualAudioSystem system({d}, true);
    std::string error;
    auto stream = system.openOutput(1, 2, 0.0, source, error);
    ASSERT_NE(stream, nullptr);
    stream->start();
    RunLoop::main().advance(2 * 128 / 44100.0 + 1e-6);
    ASSERT_EQ(source.times.size(), 2u);
    EXPECT_EQ(source.times[1], 7128.0);
    const auto frames = system.captured(1);
    ASSERT_EQ(frames.size(), 2u * 128 * 2);
    EXPECT_EQ(frames[2 * 5], 5.0f);
    EXPECT_EQ(frames[2 * 5 + 1], 1005.0f);
    EXPECT_EQ(system.capturedChannels(1), 2);
}

TEST_F(VirtualClockTest, FormatListenerHearsOfARateChange) {
    auto system = makeNullAudioSystem(true);
    uint32_t heard = 0;
    system->addFormatListener(1, [&](uint32_t id) { heard = id; });
    system->changeInputRate(1, 48000);
    EXPECT_EQ(heard, 1u);
    EXPECT_EQ(system->devices()[0].nominalRate, 48000.0);
    system->removeFormatListener(1);
    heard = 0;
    system->changeInputRate(1, 44100);
    EXPECT_EQ(heard, 0u);
    EXPECT_EQ(system->listenerCount(), 0);
}

// On the steady clock a stream runs on a thread of its own and stops when asked.
TEST(VirtualAudioSystem, NullDevicesRunOnTheirOwnThread) {
    auto system = makeNullAudioSystem(false);
    BlockRecorder rec;
    std::string error;
    auto stream = system->openInput(0 + 1, 2, rec, error);
    ASSERT_NE(stream, nullptr);
    stream->start();
    for (int i = 0; i < 6000 && rec.blocks.load() < 3; ++i)  // a minute at most
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stream->stop();
    const int seen = rec.blocks.load();
    EXPECT_GE(seen, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(rec.blocks.load(), seen);
    stream.reset();
    EXPECT_EQ(system->openStreams(), 0);
}

// Without a sound system (as on the test machines) the lists are empty, one line says
// so, and opening fails without ending anything.
TEST(RtAudioSystem, NoSoundSystemGivesEmptyListsAndOneLine) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = runtime ? runtime : "";
    if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound card";
    setenv("XDG_RUNTIME_DIR", testFolder("no-sound-server").c_str(), 1);
    unsetenv("PULSE_SERVER");
    LogCapture log;
    auto system = makeRtAudioSystem();
    EXPECT_TRUE(system->devices().empty());
    EXPECT_EQ(system->defaultDevice(true), 0u);
    BlockRecorder rec;
    std::string error;
    EXPECT_EQ(system->openInput(1, 2, rec, error), nullptr);
    EXPECT_EQ(log.text(), "Audio: no sound devices; sound input is off\n");
    if (runtime)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}
