// The sound switch window end to end in the program itself, without windows: `xelo --headless
// --simulate` with a quiet tone file as the sound input (the sound monitor starts it). A
// script switches the sound test sine on at 440 Hz and 30 mV (in BS3, 400 to 800 Hz), opens
// the sound brain-state switch window and the sound speech windows from the Window menu,
// gives BS3 code 8 ("Start Speak BS3 when over WarningValue") at warning level 8, all through
// the program's own event scripting, and follows speech window 3's speak button: the count
// passes the warning level, window 3 speaks, and its speech ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "tests/support/headless_session.h"
#include "tests/support/test_output.h"
#include "tests/support/tone_file.h"

namespace fs = std::filesystem;

TEST(SoundSwitchHeadless, ATestSineInBS3IsSpokenByTheOpenSoundSpeechWindow) {
    const fs::path tone = testFolder() / "sound-switch-e2e.wav";
    writeToneFile(tone, 100, 30, 30);
    const std::string panel = "Sound Brain-State Switch Panel";
    const std::string speech = "RerizEreri BS Mixer Speech Synthesizer Window 3";
    const std::string speak = "get title of button \"speak\" of window \"" + speech + "\"";
    auto menu = [](const std::string& path) {
        return "ev '" + path + " of menu bar 1' | head -n 1";
    };
    HeadlessSession run(
        "sound-switch-e2e", true,
        "export XELO_AUDIO='file:" + tone.string() + "'\n" + eventScriptFunctions() +
            "\"$XELO\" --headless --verbose --simulate > \"$LOG\" 2>&1 &\n"
            "pid=$!\n" +
            waitForLog("end of applicationDidFinishLaunching", 300) + "echo \"monitor=$(" +
            menu("click menu item \"Sound Monitor\" of menu \"Sound Windows\" of menu \"Window\"") + ")\"\n" +
            "echo \"amplitude=$(" +
            menu("click menu item \"30 mV\" of menu \"Sound Amplitude\" of menu \"Test Signal\"") + ")\"\n" +
            "echo \"tone=$(" + menu("click menu item \"440 Hz\" of menu \"Sound Tone\" of menu \"Test Signal\"") +
            ")\"\n" + "echo \"panel=$(" +
            menu("click menu item \"Sound Brain-State Editor\" of menu \"Sound Windows\" of menu \"Window\"") +
            ")\"\n" + "echo \"speech=$(" +
            menu("click menu item \"Sound Speech Windows\" of menu \"Speech\" of menu \"Window\"") + ")\"\n" +
            "echo \"code=$(ev 'set value of pop up button \"BS3popup\" of window \"" + panel +
            "\" to 8' | head -n 1)\"\n"
            "echo \"warning=$(ev 'set value of slider \"BS3Slider\" of window \"" + panel +
            "\" to 8' | head -n 1)\"\n"
            "echo \"chosen=$(ev 'get value of pop up button \"BS3popup\" of window \"" + panel + "\"' | tail -n 1)\"\n"
            "until_value 'Stop Speaking' 600 '" + speak + "' && echo spoken\n"
            "until_value 'Start Speaking' 600 '" + speak + "' && echo ended\n"
            "\"$CLIENT\" $'tell application \"Xelo\"\\nquit\\nend tell' > /dev/null\n"
            "wait $pid\n"
            "echo \"exit=$?\"\n",
        150);
    fs::remove(tone);
    if (!run.ready) GTEST_SKIP() << "xelo, xelo-script or dbus-run-session is missing";
    for (const char* line : {"monitor=0 done\n", "amplitude=0 done\n", "tone=0 done\n", "panel=0 done\n", "speech=0 done\n",
                             "code=0 done\n", "warning=0 done\n", "chosen=Start Speak BS3 when over WarningValue\n",
                             "spoken\n", "ended\n", "exit=0\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output << run.log;
}
