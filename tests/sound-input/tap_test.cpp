// The analysis tap on the file backend: a known stereo ramp goes through the engine and
// every published window is compared with the frames it must hold, by window size, for
// mono input, reversed polarity and device buffers that are not 512 frames.
#include "tests/sound-input/fixture.h"

namespace {

constexpr double kRate = 32768.0;  // buffer periods are exact binary fractions

struct TapCase {
    const char* name;
    int n;             // fftpSound
    int channels;      // of the file
    int deviceFrames;  // the device's buffer
    int reversed;      // ReversPolaritySoundX
    int blocks;        // 512-frame blocks played
    int windows;       // windows expected
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

constexpr TapCase kCases[] = {
    // The first two of three blocks.
    {"Size1024", 1024, 2, 512, 0, 9, 3},
    // 512 kept + 1536 new; the first window carries 512 of the history there was.
    {"Size2048", 2048, 2, 512, 0, 9, 3},
    // N - 2048 kept + 2048 new.
    {"Size4096", 4096, 2, 512, 0, 12, 3},
    {"Size32768", 32768, 2, 512, 0, 68, 17},
    // Sizes the tap does not serve: never a window.
    {"Size3000", 3000, 2, 512, 0, 20, 0},
    {"Size65536", 65536, 2, 512, 0, 20, 0},
    // A mono input feeds both sides.
    {"Mono1024", 1024, 1, 512, 0, 6, 2},
    {"MonoReversed2048", 2048, 1, 512, 1, 6, 2},
    {"Reversed4096", 4096, 2, 512, 1, 8, 2},
    // Device buffers of other sizes reach the tap re-blocked.
    {"Device256", 1024, 2, 256, 0, 9, 3},
    {"Device1024", 4096, 2, 1024, 0, 12, 3},
};

// The frame a window position holds (negative: the history before any input).
int frameAt(const TapCase& c, int w, int i) {
    if (c.n < 2048) return w * 1536 + i;
    const int fresh = c.n == 2048 ? 1536 : 2048;
    return (w + 1) * fresh - c.n + i;
}

}  // namespace

class TapTable : public SoundInputTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTable, WindowsHoldTheFramesOfTheTable) {
    const TapCase& c = GetParam();
    useRampFile(40000, c.channels, c.deviceFrames, kRate);
    fftpSound = c.n;
    ReversPolaritySoundX = c.reversed;
    startHost();
    EXPECT_EQ(mSampleRateSound.load(), 32768);
    std::vector<Window> windows;
    const int steps = c.blocks * 512 / c.deviceFrames;
    for (int s = 0; s < steps; ++s) {
        run(c.deviceFrames / kRate);
        Window w;
        if (take(w, std::min(c.n, kSoundBufferSize))) windows.push_back(std::move(w));
    }
    ASSERT_EQ(static_cast<int>(windows.size()), c.windows);
    const float sign = c.reversed ? -1.0f : 1.0f;
    const int checked = std::min(c.n, 1536);
    for (int w = 0; w < c.windows; ++w) {
        const int positions = c.n < 2048 ? checked : c.n;
        for (int i = 0; i < positions; ++i) {
            const int frame = frameAt(c, w, i);
            const float left = frame < 0 ? kHistoryMarker : rampLeft(frame);
            const float right =
                frame < 0 ? kHistoryMarker : sign * (c.channels == 1 ? rampLeft(frame) : rampRight(frame));
            ASSERT_EQ(windows[static_cast<size_t>(w)].left[static_cast<size_t>(i)], left)
                << "window " << w << " at " << i;
            ASSERT_EQ(windows[static_cast<size_t>(w)].right[static_cast<size_t>(i)], right)
                << "window " << w << " at " << i;
        }
    }
    if (c.windows == 0) {
        EXPECT_EQ(BufferLoop, 0);
        EXPECT_EQ(outputBuffer[0], 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TapTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader that has not taken the last window yet keeps it whole: the tap holds the new
// window back and hands over the newest one once the flag is cleared.
TEST_F(SoundInputTest, WindowWaitsUntilTheReaderTookTheLastOne) {
    useRampFile(20000, 2, 512, kRate);
    fftpSound = 1024;
    startHost();
    run(3 * 512 / kRate);
    ASSERT_EQ(startGetFromBuffer.load(), 1);
    EXPECT_EQ(outputBuffer[0], rampLeft(0));
    // Two more windows are built while nobody reads.
    run(6 * 512 / kRate);
    EXPECT_EQ(outputBuffer[0], rampLeft(0));
    EXPECT_EQ(outputBufferRaw[0], rampLeft(0));
    // The analysis reader takes its window; the raw reader has not yet.
    startGetFromBuffer = 0;
    run(512 / kRate);
    EXPECT_EQ(startGetFromBuffer.load(), 1);
    EXPECT_EQ(outputBuffer[0], rampLeft(2 * 1536));
    EXPECT_EQ(outputBufferRaw[0], rampLeft(0));
    startGetFromBufferRaw = 0;
    run(512 / kRate);
    EXPECT_EQ(outputBufferRaw[0], rampLeft(2 * 1536));
}

// The test sine and the tap hand their windows over the same way: the sine writes whole
// windows and raises the flag after them; while the tap holds the windows the sine
// leaves them alone.
TEST_F(SoundInputTest, TestSineWritesWholeWindows) {
    fftpSound = 512;
    AMFFT::sharedAMFFT().sinwaveSoundTestPower(100.0f);
    ASSERT_TRUE(soundhandoff::claim());
    AMFFT::sharedAMFFT().sinwaveSoundTest(700.0f, 0);
    EXPECT_EQ(startGetFromBuffer.load(), 0);
    EXPECT_EQ(outputBuffer[1], 0.0f);
    soundhandoff::release();
    AMFFT::sharedAMFFT().sinwaveSoundTest(700.0f, 0);
    EXPECT_EQ(startGetFromBuffer.load(), 1);
    EXPECT_NE(outputBuffer[1], 0.0f);
    // The raw-wave windows take the same tone.
    EXPECT_EQ(startGetFromBufferRaw.load(), 1);
    EXPECT_NE(outputBufferRaw[1], 0.0f);
}
