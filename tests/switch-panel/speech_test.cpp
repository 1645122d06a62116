// The switch panel and a brain-state speech window together: a state over its level
// makes the open window speak its stored text aloud (heard on the captured sound output),
// and the state speaks again only after that speech ended.
#include <filesystem>

#include "desktop/speech/NSSpeechExampleWindow.h"
#include "desktop/speech/TriggeredSpeechWindow.h"
#include "platform/audio/audio.h"
#include "platform/speech/speech.h"
#include "tests/switch-panel/fixture.h"

namespace sp = platform::speech;

TEST_F(SwitchPanelTest, AStateOverItsLevelIsSpokenByItsOpenWindow) {
    setenv("XELO_RESOURCES", (std::filesystem::path(XELO_SOURCE_DIR) / "resources").string().c_str(), 1);
    auto& output = platform::audio::AudioOutput::shared();
    output.startCaptureOnMainRunLoop();
    sp::useVoiceEngine(sp::VoiceEngine::Espeak);
    int starts = 0;
    sp::setStartObserverForTesting([&starts](std::string_view, const std::string&) { ++starts; });
    registerSpeechInterfaces();
    open();
    // Window 4 open as the shell's opener leaves it; BS4 of channel row 0 speaks above 63.
    ASSERT_TRUE(platform::InterfaceRegistry::shared().load("MainMenuSpeechBS4"));
    MainMenuSpeechBSwindow[4] = 1;
    brainSWX[0][bsw::BrainSWModeX + 3].setI(7);
    setLive(0, 4, 80.0f);
    output.takeCaptured();
    tick();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(startSpeakingBS[4].load(), 1);
    // While it speaks the state is not announced again.
    tick(2);
    EXPECT_EQ(starts, 1);
    TriggeredSpeechWindow* w = openTriggeredSpeechWindow("AMNSSpeechExampleWindowBS4");
    ASSERT_NE(w, nullptr);
    sp::waitUntilSynthesized();
    for (double t = 0; w->synthesizer()->isSpeaking() && t < 30; t += 0.01) {
        platform::RunLoop::main().advance(0.01);
        sp::waitUntilSynthesized();
    }
    EXPECT_EQ(startSpeakingBS[4].load(), 0);
    const auto heard = output.takeCaptured();
    double energy = 0;
    for (float s : heard) energy += double(s) * s;
    if (sp::voiceEngine() == sp::VoiceEngine::Espeak) {
        EXPECT_GT(energy, 1.0);
    }
    // Still over its level: the next pass speaks again.
    setLive(0, 4, 80.0f);
    tick();
    EXPECT_EQ(starts, 2);
    w->window()->close();
    MainMenuSpeechBSwindow[4] = 0;
    sp::waitUntilSynthesized();
    sp::setStartObserverForTesting(nullptr);
    output.mixer().removeAll();
    output.startNullOnMainRunLoop();
    unsetenv("XELO_RESOURCES");
    // The other tests of this program stand in for the speech windows themselves.
    for (size_t i = 0; i < kTriggeredSpeechMemberCount; ++i)
        if (const char* name = triggeredSpeechMembers()[i].interface)
            platform::InterfaceRegistry::shared().remove(name);
}
