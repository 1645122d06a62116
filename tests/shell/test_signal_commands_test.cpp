// Test-signal commands: the EEG sine in the record buffers and the tone in the sound
// buffers, compared sample by sample with the formulas.
#include <cmath>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "tests/shell/command_fixture.h"

namespace {

class TestSignals : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        port.initMalloc(3000);
        PhaseN = 0;
        SoundPhaseN = 0;
        ReversPolaritySoundX = 0;
    }
    void TearDown() override {
        PhaseN = 0;
        SoundPhaseN = 0;
        ReversPolaritySoundX = 0;
        port.frequencyZ = 0.0f;
        CommandTest::TearDown();
    }
    // trunc(PPvolt * sin(i / x)), i / x in single precision.
    int expected(int i, float x) const {
        const float phase = static_cast<float>(i) / x;
        return static_cast<int>(static_cast<double>(port.PPvolt.load()) *
                                std::sin(static_cast<double>(phase)));
    }
};

}  // namespace

TEST_F(TestSignals, AlphaIsTenHertzAtEveryRate) {
    menu->set10microV(nullptr);
    menu->setAlphaSinWave(nullptr);
    EXPECT_FLOAT_EQ(port.frequencyZ.load(), 1.91f);
    SampleSpeed = 240;
    menu->setAlphaSinWave(nullptr);
    EXPECT_FLOAT_EQ(port.frequencyZ.load(), 3.82f);
    EXPECT_FLOAT_EQ(port.PPvolt.load(), 61.44f);
    for (int i = 0; i < maxploop.load(); ++i) {
        const int v = expected(i, 3.82f);
        ASSERT_EQ(port.getIntFromBuffer(0, i), v) << i;
        ASSERT_EQ(port.getIntFromBuffer(1, i), v) << i;
        ASSERT_EQ(port.getIntFromBuffer(2, i), v) << i;  // no phase: CH2 is CH1
        ASSERT_EQ(port.getIntFromBuffer(3, i), v) << i;
        ASSERT_EQ(port.getIntFromBuffer(4, i), v) << i;
    }
    EXPECT_EQ(menu->menuItem(MenuOutlet::setAlphaSinWaveMenuItem)->state(), platform::NSOnState);
    EXPECT_EQ(menu->menuItem(MenuOutlet::set10microVMenuItem)->state(), platform::NSOnState);
}

TEST_F(TestSignals, APhaseDelaysChannelsTwoAndFourFromTheNextRhythmOn) {
    menu->set20microV(nullptr);
    menu->setPhase90(nullptr);
    EXPECT_EQ(PhaseN.load(), 90);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setPhase90MenuItem)->state(), platform::NSOnState);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setPhase0MenuItem)->state(), platform::NSOffState);
    // A period of 10 samples per radian: 90 degrees is 16 samples.
    port.sinwaveTest(10.0f, PhaseN.load());
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(port.getIntFromBuffer(2, i), 0) << i;
        ASSERT_EQ(port.getIntFromBuffer(4, i), 0) << i;
    }
    for (int i = 16; i < maxploop.load(); ++i) {
        ASSERT_EQ(port.getIntFromBuffer(2, i), expected(i - 16, 10.0f)) << i;
        ASSERT_EQ(port.getIntFromBuffer(1, i), expected(i, 10.0f)) << i;
    }
    // An amplitude change generates the test again without the shift.
    menu->set30microV(nullptr);
    EXPECT_EQ(port.getIntFromBuffer(2, 5), expected(5, 10.0f));
    EXPECT_NE(port.getIntFromBuffer(2, 5), 0);
}

TEST_F(TestSignals, AnAmplitudeBeforeAnyRhythmWritesZeros) {
    port.frequencyZ = 0.0f;
    port.putIntToBuffer(1, 10, 5);
    menu->set10microV(nullptr);
    for (int i = 0; i < maxploop.load(); i += 97) {
        ASSERT_EQ(port.getIntFromBuffer(1, i), 0) << i;
        ASSERT_EQ(port.getIntFromBuffer(2, i), 0) << i;
    }
}

TEST_F(TestSignals, SoundTonesLevelsAndPolarity) {
    menu->set1V(nullptr);
    EXPECT_FLOAT_EQ(PPvoltSound.load(), 1.085f);
    menu->set3mV(nullptr);
    EXPECT_FLOAT_EQ(PPvoltSound.load(), 0.05f * 0.1085f / 100);
    menu->set100mV(nullptr);
    ReversPolaritySoundX = 1;
    menu->setSoundPhase90(nullptr);
    EXPECT_EQ(SoundPhaseN.load(), 90);
    menu->set440HzSinWave(nullptr);
    const float x = 439.0f;
    const int n = fftpSound.load();
    const int d = static_cast<int>(static_cast<float>(mSampleRateSound.load()) / x / 72.0f * 18.0f);
    ASSERT_GT(d, 0);
    for (int i = 0; i < n; ++i) {
        const float s = static_cast<float>(PPvoltSound.load() * std::sin(static_cast<float>(i) * x / 7000.0));
        ASSERT_FLOAT_EQ(outputBuffer[i], s) << i;
        ASSERT_FLOAT_EQ(outputBufferRaw[i], s) << i;
    }
    for (int i = 0; i < d; ++i) ASSERT_EQ(outputBufferR[i], 0.0f) << i;
    // The right channel is the inverted, shifted tone.
    for (int i = 0; i + d < n; ++i) ASSERT_FLOAT_EQ(outputBufferR[d + i], -outputBuffer[i]) << i;
    EXPECT_EQ(menu->menuItem(MenuOutlet::set440HzSinWaveMenuItem)->state(), platform::NSOnState);
}
