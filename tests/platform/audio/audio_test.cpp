// The mixer and the null output: sources come and go while blocks are pulled, the null
// output pulls what the clock says is due, and AIFF files read back as written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/sound_file.h"
#include "platform/foundation/runloop.h"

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
    for (int i = 0; i < 200 && source->frames.load() == 0; ++i)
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
    const auto path =
        std::filesystem::temp_directory_path() / ("xelo-audio-" + std::to_string(::getpid()) + ".aiff");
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
