// The mixer and the null output: sources come and go while blocks are pulled, the null
// output pulls what the clock says is due, and AIFF files read back as written.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/sound_file.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "tests/support/fifo.h"
#include "tests/support/test_output.h"

using namespace platform;
using namespace platform::audio;

namespace {

// Adds a constant to both channels and counts its frames.
class Constant final : public AudioSource {
  public:
    explicit Constant(float v) : value(v) {}
    void render(float* out, int frames, double) override {
        for (int i = 0; i < frames * kOutputChannels; ++i) out[i] += value;
        this->frames.fetch_add(frames);
    }
    float value;
    std::atomic<int64_t> frames{0};
};

}  // namespace

TEST(Mixer, SumsItsSourcesAndForgetsRemovedOnes) {
    Mixer mixer;
    auto a = std::make_shared<Constant>(0.25f);
    auto b = std::make_shared<Constant>(0.5f);
    mixer.add(a);
    mixer.add(b);
    mixer.add(a);  // once only
    EXPECT_EQ(mixer.sourceCount(), 2u);
    std::vector<float> out(8, 9.0f);
    mixer.render(out.data(), 4, 44100);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.75f);
    mixer.remove(a.get());
    EXPECT_FALSE(mixer.contains(a.get()));
    mixer.render(out.data(), 4, 44100);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.5f);
    mixer.removeAll();
    mixer.render(out.data(), 4, 44100);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_EQ(a->frames.load(), 4);
}

// Sources added and removed from one thread while another pulls blocks: a removed source
// is never rendered after remove() returned.
TEST(Mixer, RemovedSourceIsNotRenderedAfterRemoveReturns) {
    Mixer mixer;
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> block(512 * kOutputChannels);
        while (!stop.load()) mixer.render(block.data(), 512, 44100);
    });
    for (int i = 0; i < 200; ++i) {
        auto s = std::make_shared<Constant>(0.1f);
        mixer.add(s);
        std::this_thread::yield();
        mixer.remove(s.get());
        const int64_t after = s->frames.load();
        std::this_thread::yield();
        EXPECT_EQ(s->frames.load(), after);
    }
    stop = true;
    audio.join();
}

TEST(NullOutput, PullsFramesAsTheVirtualClockAdvances) {
    RunLoop::bindMainThread();
    RunLoop::main().reset();
    RunLoop::main().useVirtualClock(0.0);
    auto& output = AudioOutput::shared();
    output.startNullOnMainRunLoop();
    ASSERT_TRUE(output.isRunning());
    EXPECT_EQ(output.backendName(), "null");
    auto source = std::make_shared<Constant>(0.0f);
    output.mixer().add(source);
    RunLoop::main().advance(1.0);
    // Every timer period of that second but the first, which only starts the count.
    const double period = kDefaultBlockFrames / kDefaultSampleRate;
    const double periods = std::floor(1.0 / period);
    EXPECT_NEAR(static_cast<double>(source->frames.load()), (periods - 1) * kDefaultBlockFrames, 2.0);
    output.mixer().remove(source.get());
    output.stop();
    EXPECT_FALSE(output.isRunning());
    RunLoop::main().reset();
}

// Without a sound card the output falls back to the null output on the steady clock,
// which pulls frames on its own thread.
TEST(NullOutput, FallsBackWhenThereIsNoSoundCard) {
    setenv("XELO_AUDIO", "null", 1);
    auto& output = AudioOutput::shared();
    output.stop();
    output.ensureStarted();
    EXPECT_EQ(output.backendName(), "null");
    auto source = std::make_shared<Constant>(0.0f);
    output.mixer().add(source);
    for (int i = 0; i < 12000 && source->frames.load() == 0; ++i)  // a minute at most
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(source->frames.load(), 0);
    output.mixer().remove(source.get());
    output.stop();
    unsetenv("XELO_AUDIO");
}

// The RtAudio output fails soft on a machine without devices: start answers false and
// the program goes on.
TEST(RtAudioOutput, StartsOrFailsSoft) {
    Mixer mixer;
    auto backend = makeRtAudioBackend();
    if (backend->start(mixer, kDefaultSampleRate, kDefaultBlockFrames)) {
        EXPECT_GT(backend->sampleRate(), 0);
        backend->stop();
    } else {
        SUCCEED() << "no audio device here";
    }
}

TEST(SoundFile, AiffReadsBackAsWritten) {
    const auto path = testFolder() / "written.aiff";
    std::vector<int16_t> samples(1000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(8000 * std::sin(static_cast<double>(i) * 0.05)));
    {
        auto writer = AiffWriter::create(path.string(), 22050, 1);
        ASSERT_TRUE(writer);
        EXPECT_TRUE(writer->write(samples.data(), 600));
        EXPECT_TRUE(writer->write(samples.data() + 600, 400));
    }
    auto back = readSoundFile(path.string());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->aiff);
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->channels, 1);
    EXPECT_EQ(back->samples, samples);
    std::filesystem::remove(path);
    EXPECT_FALSE(AiffWriter::create("/nonexistent-folder/x.aiff", 22050, 1));
}

namespace {

// A FLAC file of its stream header alone (42 bytes): no audio, whatever length it claims.
std::string flacHeaderClaiming(uint64_t frames, int channels) {
    std::string f = "fLaC";
    f += {'\x80', 0, 0, 34};  // the last metadata block: stream information, 34 bytes
    auto put = [&f](uint64_t v, int bytes) {
        for (int k = bytes - 1; k >= 0; --k) f.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
    };
    put(4096, 2);  // smallest and largest block
    put(4096, 2);
    put(0, 3);  // frame sizes unknown
    put(0, 3);
    // 20 bits of rate, 3 of channels - 1, 5 of bits - 1, 36 of frames.
    const uint64_t packed = (uint64_t{44100} << 44) | (uint64_t(channels - 1) << 41) | (uint64_t{15} << 36) |
                            (frames & ((uint64_t{1} << 36) - 1));
    put(packed, 8);
    f.append(16, '\0');  // no signature
    return f;
}

// A mono 8 kHz FLAC of `frames` frames of silence; with `knownLength` false its header's
// frame count is 0, a length it does not give.
void writeSilentFlac(const std::filesystem::path& path, int64_t frames, bool knownLength = true) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    const std::vector<int16_t> silence(1 << 20);
    for (int64_t done = 0; done < frames;) {
        const int64_t n = std::min<int64_t>(static_cast<int64_t>(silence.size()), frames - done);
        ASSERT_EQ(sf_writef_short(out, silence.data(), n), n);
        done += n;
    }
    sf_close(out);
    if (knownLength) return;
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    char head[26];
    f.read(head, sizeof head);
    head[21] = static_cast<char>(head[21] & 0xF0);  // the 36-bit frame count: 0, unknown
    std::fill(head + 22, head + 26, '\0');
    f.seekp(0);
    f.write(head, sizeof head);
}

size_t openDescriptors() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

}  // namespace

// The header's length reserves nothing: a file claiming billions of frames costs what it
// holds, and one really longer than the limit is refused in plain words.
TEST(SoundFile, TheWriterMakesCafFilesToo) {
    const auto path = testFolder() / "written sound.caf";
    std::vector<int16_t> samples(882);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(static_cast<int>(i) * 37 - 16000);
    {
        auto writer = AiffWriter::create(path.string(), 44100, 2, SoundFileType::Caf);
        ASSERT_TRUE(writer);
        EXPECT_TRUE(writer->write(samples.data(), 441));
    }
    auto back = readSoundFile(path.string());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->caf);
    EXPECT_FALSE(back->aiff);
    EXPECT_EQ(back->sampleRate, 44100);
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->samples, samples);
    std::filesystem::remove(path);
}

TEST(SoundFile, ALengthClaimedOrHeldBeyondTheLimitAllocatesNothingForIt) {
    const auto folder = testFolder("sound-limit");
    const struct {
        const char* name;
        uint64_t frames;
        int channels;
    } kClaims[] = {{"2^31 frames", uint64_t{1} << 31, 1}, {"2^36 frames of 8 channels", (uint64_t{1} << 36) - 1, 8}};
    for (const auto& claim : kClaims) {
        const auto path = folder / "claim.flac";
        std::ofstream(path, std::ios::binary) << flacHeaderClaiming(claim.frames, claim.channels);
        ASSERT_EQ(std::filesystem::file_size(path), 42u);
        LogCapture log;
        EXPECT_FALSE(readSoundFileFloat(path.string())) << claim.name;
        EXPECT_FALSE(readSoundFile(path.string())) << claim.name;
        EXPECT_NE(log.text().find("is not read: its header gives more than 536870912 samples"), std::string::npos)
            << claim.name;
    }
    // A FLAC of silence leaving its length unknown: 3 kB that decode to a million frames,
    // read as they come and refused once past the limit.
    const auto bomb = folder / "unknown-length.flac";
    writeSilentFlac(bomb, 1000000, false);
    ASSERT_LT(std::filesystem::file_size(bomb), 10000u);
    EXPECT_EQ(readSoundFile(bomb.string())->samples.size(), 1000000u);
    {
        LogCapture log;
        EXPECT_FALSE(readSoundFile(bomb.string(), 999999));
        EXPECT_NE(log.text().find("is not read: it holds more than 999999 samples"), std::string::npos);
    }
    // A header giving the length of audio that is there: read whole within the limit,
    // refused past it.
    const auto wav = folder / "held.wav";
    std::vector<float> stereo(2 * 3000);
    for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = static_cast<float>(i % 100) / 100.0f;
    ASSERT_TRUE(writeFloatWav(wav.string(), 8000, 2, stereo));
    auto whole = readSoundFileFloat(wav.string(), 6000);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->samples, stereo);
    LogCapture log;
    EXPECT_FALSE(readSoundFileFloat(wav.string(), 5998));
    EXPECT_NE(log.text().find("held.wav is not read: its header gives more than 5998 samples"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// A small file that decodes to far more than its size could honestly hold (a FLAC of
// silence gives thousands of times its bytes) is refused before its samples are kept,
// whether its header says how long it is or not; what stays below the cap is read whole.
TEST(SoundFile, WhatAFileWouldDecodeToIsHeldToItsSizeAndTheMemoryAtHand) {
    const auto folder = testFolder("sound-cap");
    std::filesystem::create_directories(folder);
    // 2^25 samples: 64 MiB as 16-bit integers, 128 MiB as floats, from a file of some 100 kB.
    const int64_t frames = int64_t{1} << 25;
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known ? "length given" : "length not given");
        const auto path = folder / (known ? "silence.flac" : "silence-unknown.flac");
        writeSilentFlac(path, frames, known);
        const auto bytes = std::filesystem::file_size(path);
        ASSERT_LT(bytes * kMaxExpansion, kDecodedFloorBytes) << "the floor decides the cap here";
        const size_t descriptors = openDescriptors();
        LogCapture log;
        EXPECT_FALSE(readSoundFile(path.string()));
        EXPECT_FALSE(readSoundFileFloat(path.string()));
        EXPECT_NE(log.text().find("silence"), std::string::npos) << log.text();
        EXPECT_NE(log.text().find(
                      known ? "is not read: it would decode to 67.1 MB, more than the 33.6 MB for a file of"
                            : "is not read: it would decode to more than 33.6 MB, more than the 33.6 MB"),
                  std::string::npos)
            << log.text();
        EXPECT_EQ(openDescriptors(), descriptors);
    }
    // Below the cap: a quarter of the floor as floats.
    const auto small = folder / "short.flac";
    writeSilentFlac(small, int64_t{1} << 21);
    const auto read = readSoundFileFloat(small.string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->samples.size(), size_t{1} << 21);
    std::filesystem::remove_all(folder);
}

TEST(SoundFile, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
    const auto folder = testFolder("sound-fifo");
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "sound.aiff").string();
    ASSERT_TRUE(makeFifo(fifo));
    LogCapture log;
    EXPECT_TRUE(returnsWithoutAWriter(fifo, [&] {
        EXPECT_FALSE(readSoundFile(fifo));
        EXPECT_FALSE(readSoundFileFloat(fifo));
    }));
    EXPECT_NE(log.text().find("sound.aiff is not read: a named pipe, not a file"), std::string::npos)
        << log.text();
    std::filesystem::remove_all(folder);
}
