// The capture window end to end in the program itself, without windows: `xelo --headless
// --simulate` with the test pattern for a camera and a tone file for a microphone. A script
// starts the movie-and-brain-wave recording from the Recording menu, pauses and resumes it
// with the pause command, stops it, and follows the capture window's record button on the
// way (read through the program's own event scripting). The movie in the shared folder then
// holds pictures and sound of the time recorded, the paused second left out, and the brain
// note at least as long a recording.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "desktop/document/format.h"
#include "platform/foundation/files.h"
#include "tests/support/headless_session.h"
#include "tests/support/movie_sound.h"
#include "tests/support/test_output.h"
#include "tests/support/tone_file.h"

namespace fs = std::filesystem;

namespace {

std::string onlyFile(const fs::path& folder, const std::string& prefix, const std::string& extension) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().starts_with(prefix) && e.path().extension() == extension)
            return e.path().string();
    return {};
}

}  // namespace

TEST(CaptureWindowHeadless, AMovieAndBrainWaveRecordingLeavesItsPauseOutOfTheMovie) {
    const fs::path tone = testFolder() / "capture-e2e-tone.wav";
    writeToneFile(tone, 440, 10, 8000);
    const std::string menu = "click menu item \\\"%s\\\" of menu \\\"Recording\\\" of menu bar 1";
    const std::string record = "get title of button \"recordPause\" of window \"Video Capture\"";
    HeadlessSession run("capture-e2e", true,
                        "export XELO_AUDIO='file:" + tone.string() + "'\n" + eventScriptFunctions() +
                            "menu() { ev \"$(printf '" + menu + "' \"$1\")\"; }\n"
                            "now() { date +%s.%N; }\n"
                            "\"$XELO\" --headless --verbose --simulate > \"$LOG\" 2>&1 &\n"
                            "pid=$!\n" +
                            waitForLog("Recorded ", 300) +
                            "echo \"t_start=$(now)\"\n"
                            "echo \"start=$(menu 'Start Live Video and Brain wave Recording' | head -n 1)\"\n"
                            "until_value Pause 300 '" + record + "' && echo recording\n"
                            "echo \"t_recording=$(now)\"\n"
                            "sleep 1.5\n"
                            "echo \"t_pause=$(now)\"\n"
                            "echo \"pause=$(menu 'Pause Live Video and Brain wave Recording' | head -n 1)\"\n"
                            "until_value Resume 300 '" + record + "' && echo paused\n"
                            "echo \"t_paused=$(now)\"\n"
                            "sleep 1\n"
                            "echo \"t_resume=$(now)\"\n"
                            "menu 'Pause Live Video and Brain wave Recording' > /dev/null\n"
                            "until_value Pause 300 '" + record + "' && echo resumed\n"
                            "echo \"t_resumed=$(now)\"\n"
                            "sleep 1.5\n"
                            "echo \"t_stop=$(now)\"\n"
                            "echo \"stop=$(menu 'Stop Record and Save Live Video and Brain wave' | head -n 1)\"\n"
                            "until_value Record 300 '" + record + "' && echo stopped\n"
                            "echo \"t_stopped=$(now)\"\n"
                            // The note is saved by a script of the program's own, after the stop.
                            "for i in $(seq 1 300); do ls \"$HOME\"/Documents/Xelo*.brainnote >/dev/null 2>&1 && break; "
                            "sleep 0.1; done\n"
                            "sleep 0.5\n"
                            "mkdir -p \"$HOME/kept\" && cp \"$XDG_DATA_HOME\"/Xelo/Xelo*.mov \"$HOME\"/Documents/Xelo*.brainnote "
                            "\"$HOME/kept/\" 2>/dev/null\n"
                            "\"$CLIENT\" $'tell application \"Xelo\"\\nquit\\nend tell' > /dev/null\n"
                            "wait $pid\n"
                            "echo \"exit=$?\"\n",
                        120);
    fs::remove(tone);
    if (!run.ready) GTEST_SKIP() << "xelo, xelo-script or dbus-run-session is missing";
    for (const char* line : {"start=0 done\n", "recording\n", "pause=0 done\n", "paused\n", "resumed\n",
                             "stop=0 done\n", "stopped\n", "exit=0\n"})
        ASSERT_NE(run.output.find(line), std::string::npos) << line << run.output << run.log;

    const size_t opened = run.log.find(" opened: ");
    ASSERT_NE(opened, std::string::npos) << run.log;
    const double samplesPerSecond = std::atof(run.log.c_str() + opened + 9);
    ASSERT_GT(samplesPerSecond, 0) << run.log.substr(opened, 60);
    const std::string movie = onlyFile(run.dir / "kept", "Xelo", ".mov");
    const std::string note = onlyFile(run.dir / "kept", "Xelo", ".brainnote");
    ASSERT_FALSE(movie.empty()) << run.log;
    ASSERT_FALSE(note.empty()) << run.log;

    // The note's recording: the samples its first channel holds.
    const auto bytes = platform::readWholeFile(note);
    ASSERT_TRUE(bytes);
    const auto dictionary = drawDocumentDictionaryFromData(*bytes);
    ASSERT_TRUE(dictionary);
    const platform::PlistValue* channel = dictionary->find(Xelo4dataCHInfoKeys[1]);
    ASSERT_TRUE(channel && channel->data());
    const double noteSeconds = static_cast<double>(channel->data()->length() / 4) / samplesPerSecond;
    auto at = [&run](const char* name) {
        const size_t p = run.output.find(std::string(name) + "=");
        return p == std::string::npos ? 0.0 : std::atof(run.output.c_str() + p + std::strlen(name) + 1);
    };

    const MoviePictures pictures = readMoviePictures(movie);
    const MovieSound sound = readMovieSound(movie);
    ASSERT_GT(pictures.pictures, 0);
    ASSERT_GT(sound.rate, 0);
    const double soundSeconds = static_cast<double>(sound.frames()) / sound.rate;
    // What the script saw bounds the movie, however slowly the machine ran: it recorded at
    // least through both waits while the button read "Pause", and at most from the start
    // command to the stop seen, less the second paused.
    const double least = (at("t_pause") - at("t_recording")) + (at("t_stop") - at("t_resumed")) - 0.1;
    const double most = (at("t_stopped") - at("t_start")) - (at("t_resume") - at("t_paused"));
    SCOPED_TRACE(run.output);
    for (double seconds : {pictures.seconds, soundSeconds}) {
        EXPECT_GE(seconds, least);
        EXPECT_LE(seconds, most);
    }
    // A main thread held up (by the note's save, on a loaded machine) delays pictures, not the
    // sound the input keeps for it: the two may part by a few idle steps more.
    EXPECT_NEAR(pictures.seconds, soundSeconds, 0.5) << "pictures and sound alike";
    // The note holds the brain waves of at least the stretch the movie holds.
    EXPECT_GE(noteSeconds, least) << "note " << noteSeconds << " s";
    EXPECT_LE(noteSeconds, at("t_stopped") - at("t_start"));
    EXPECT_NE(run.log.find("No camera found: the video channel shows a test pattern"), std::string::npos);
}
