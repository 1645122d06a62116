// The sound switch window and a sound speech window together, on the real sound step: the
// sound test sine at 439 Hz lies in BS3 (400..800 Hz) of channel L, whose count climbs a
// history row a tick; once it passes the warning level, code 8 asks the open speech
// window 3 to speak, which is heard once on the captured sound output, and is asked again
// only after that speech ended.
#include <filesystem>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/sound-waterfall/AM2DSpectrumSound.h"
#include "desktop/speech/NSSpeechExampleWindow.h"
#include "desktop/speech/TriggeredSpeechWindow.h"
#include "platform/audio/audio.h"
#include "platform/speech/speech.h"
#include "tests/sound-displays/sound_switch_fixture.h"

namespace sp = platform::speech;

TEST_F(SoundSwitchTest, ATestSineInBS3IsSpokenOnceByTheOpenSpeechWindow) {
    setenv("XELO_RESOURCES", (std::filesystem::path(XELO_SOURCE_DIR) / "resources").string().c_str(), 1);
    auto& output = platform::audio::AudioOutput::shared();
    output.startCaptureOnMainRunLoop();
    sp::useVoiceEngine(sp::VoiceEngine::Espeak);
    int starts = 0;
    sp::setStartObserverForTesting([&starts](std::string_view, const std::string&) { ++starts; });
    registerSpeechInterfaces();
    AM2DSpectrumSound::sharedAM2DSpectrumSound().initPositionZ();
    AMFFT& fft = AMFFT::sharedAMFFT();
    fft.fftinit2(fftpXSound, windSape);
    fft.sinwaveSoundTestPower(5);
    fft.sinwaveSoundTest(439, 0);

    BezierView& p = open();  // rows 0, 1 and 4 defaulted; row 0 shown and stepped
    ASSERT_TRUE(platform::InterfaceRegistry::shared().load("MainMenuSpeechBS3sound"));
    MainMenuSpeechBSsoundwindow[3] = 1;  // as the openers leave it
    p.setBS3(8);
    p.setBS3SliderX(8.0f);
    output.takeCaptured();
    auto posts = count("didchangeStartSpeakingNotificationBS3sound");
    int ticks = 0;
    while (*posts == 0 && ticks < 30) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(*posts, 1);
    EXPECT_GE(ticks, 8);  // the count climbs about a row a tick: not at once
    EXPECT_GT(peakSoundSWfftCount[0][3][0].level.load(), 8.0f);
    EXPECT_EQ(peakSoundSWfftCount[0][5][0].level.load(), 0.0f);
    EXPECT_EQ(p.states[2].liveField->floatValue(), peakSoundSWfftCount[0][3][0].level.load());
    EXPECT_EQ(startSpeakingBSsound[3].load(), 1);
    tick(2);
    EXPECT_EQ(*posts, 1);

    TriggeredSpeechWindow* w = openTriggeredSpeechWindow("AMNSSpeechExampleWindowBS3sound");
    ASSERT_NE(w, nullptr);
    sp::waitUntilSynthesized();
    for (double t = 0; w->synthesizer()->isSpeaking() && t < 60; t += 0.01) {
        advance(0.01);
        sp::waitUntilSynthesized();
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(startSpeakingBSsound[3].load(), 0);
    const auto heard = output.takeCaptured();
    double energy = 0;
    for (float s : heard) energy += double(s) * s;
    if (sp::voiceEngine() == sp::VoiceEngine::Espeak) {
        EXPECT_GT(energy, 1.0);
    }
    EXPECT_TRUE(scripts->texts().empty());  // code 8 speaks; no player script

    w->window()->close();
    MainMenuSpeechBSsoundwindow[3] = 0;
    sp::waitUntilSynthesized();
    sp::setStartObserverForTesting(nullptr);
    output.mixer().removeAll();
    output.startNullOnMainRunLoop();
    unsetenv("XELO_RESOURCES");
    fft.sinwaveSoundTestPower(0);
    fft.sinwaveSoundTest(0, 0);
    AM2DSpectrumSound::sharedAM2DSpectrumSound().initPositionZ();
    for (size_t i = 0; i < kTriggeredSpeechMemberCount; ++i)
        if (const char* name = triggeredSpeechMembers()[i].interface)
            platform::InterfaceRegistry::shared().remove(name);
}
