// The movie window on the virtual clock: opening from outCHAR or the brain note's folder,
// the open-failure alert (also for a path cut to fit outCHAR), following the data
// position and speed, the time texts, the play button, notifications from another
// thread, closing; and the steering on a synthetic movie.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <thread>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/globals.h"
#include "desktop/movies/AMMovieController.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/audio/audio.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie_view.h"
#include "platform/media/movie_writer.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/test_output.h"
#include "tests/support/test_sounds.h"

namespace fs = std::filesystem;
using platform::media::Movie;

namespace {

fs::path folder() {
    static const fs::path dir = [] {
        auto d = testFolder("movie-window");
        fs::create_directories(d / "notes");
        return d;
    }();
    return dir;
}

// 90.5 s at 2 pictures a second with a quiet sound track, and a "play" item.
std::string longMovie() {
    const fs::path path = folder() / "notes" / "clip.mov";
    if (!fs::exists(path)) {
        platform::media::MovieFileSpec spec;
        spec.width = 32;
        spec.height = 24;
        spec.framesPerSecond = 2;
        spec.frames = 181;
        spec.soundSeconds = 90.5;
        spec.soundRate = 8000;
        spec.playByte = 1;
        EXPECT_TRUE(platform::media::writeMovieFile(path.string(), spec));
    }
    return path.string();
}

class MovieWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(10.0);
        platform::Application::shared().reset();
        platform::NotificationCenter::defaultCenter().reset();
        platform::Alert::clearShown();
        platform::audio::AudioOutput::shared().startCaptureOnMainRunLoop();
        registerMovieWindowInterface();
        OpenQT = 0;
        OpenQTX = 0;
        ploopSyncX = 0;
        ShowQTWindow = 0;
        showQTFront = 0;
        WQTAlphaValue = 1.0f;
        documentNameX.clear();
        SampleSpeed = 256;
        maxploop = 256 * 200;
        ploop = 0;
        setLoopModeX = 0;
        tlongE = 2;
        DeviceConfig = 3;
        setPauseX = 1;
    }
    void TearDown() override {
        closeAllMovieWindows();
        platform::RunLoop::main().advance(0.01);
        platform::audio::AudioOutput::shared().stop();
        platform::RunLoop::main().reset();
        platform::NotificationCenter::defaultCenter().reset();
        setPauseX = 0;
        SampleSpeed = 120;
        ploopSyncX = 0;
        OpenQT = 0;
    }
    AMMovieController* open(const std::string& path) {
        outCHAR.store(path);
        EXPECT_TRUE(platform::loadNibNamed("AMDrawerMovie"));
        auto all = openMovieControllers();
        return all.empty() ? nullptr : all.back();
    }
    static void post(const char* name) { platform::NotificationCenter::defaultCenter().post(name); }
    platform::LogCapture log;
};

}  // namespace

TEST_F(MovieWindowTest, OpensTheMovieAndFillsTheWindow) {
    ploopSyncX = 1;
    AMMovieController* c = open(longMovie());
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->hasMovie());
    EXPECT_EQ(c->MovieLength, 54300);
    EXPECT_EQ(c->outlet.movieWindow->title(), "Movie Window");
    EXPECT_TRUE(c->outlet.movieWindow->isVisible());
    EXPECT_EQ(ShowQTWindow, 1);
    EXPECT_EQ(OpenQT.load(), 1);
    EXPECT_EQ(c->fileNameString, "clip.mov");
    EXPECT_EQ(outCHAR.get(), longMovie());
    for (int k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ(c->segmentStart(k), k * 54300.0f / 8) << k;
        EXPECT_DOUBLE_EQ(c->outlet.segmentSlider[k]->maxValue(), 54300);
    }
    EXPECT_EQ(c->SoundSlider_value, 2.0f);
    EXPECT_EQ(c->SpeedSlider_value, 32.0f);
    EXPECT_EQ(c->outlet.setSoundSlider->intValue(), 256);
    // Properties: the whole seconds sit in the read-out wired to the time scale.
    EXPECT_EQ(c->outlet.autoPlayEnabled->stringValue(), "Yes");
    EXPECT_EQ(c->outlet.trackCount->stringValue(), "2");
    EXPECT_EQ(c->outlet.movieTimeScale->stringValue(), "90");
    EXPECT_EQ(c->outlet.movieDuration->stringValue(), "600");
    EXPECT_EQ(c->outlet.movieFileName->stringValue(), "clip.mov");
    EXPECT_EQ(c->movieTrackMediaTypesArray,
              (std::vector<std::string>{"Video Media Handler", "Sound Media Handler"}));
    EXPECT_EQ(c->outlet.trackTable->numberOfRows(), 2);
    EXPECT_EQ(c->outlet.movieDurationTime->stringValue(), " 00:01:30.500");
    EXPECT_EQ(c->outlet.movieCurrnetTime->stringValue(), " 00:00:00");
    // Following: the transport buttons hidden, normal playback.
    EXPECT_TRUE(c->outlet.playButton->isHidden());
    EXPECT_EQ(c->PlaymodeX, 0);
    EXPECT_EQ(c->outlet.movieViewObject->loopMode(), 0);
    EXPECT_EQ(c->outlet.RerizEreri->numberOfItems(), 10);
    EXPECT_EQ(c->outlet.SoundPFC->itemTitleAtIndex(8), "BS 8");
    for (const char* line : {"OpenQT=1\n", "MovieLength = 54300\n", "NSQTMovieLoopingPlayback ",
                             "ploopSyncX in the movie = 1 \n", "ShowQTWindow=1\n"})
        EXPECT_NE(log.text().find(line), std::string::npos) << line;
}

TEST_F(MovieWindowTest, FallsBackToTheBrainNotesFolder) {
    longMovie();
    documentNameX = (folder() / "notes" / "session.xelo").string();
    AMMovieController* c = open("/no/such/place/clip.mov");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->hasMovie());
    EXPECT_EQ(outCHAR.get(), longMovie());
    EXPECT_TRUE(platform::Alert::shown().empty());
}

TEST_F(MovieWindowTest, AMovieThatCannotBeOpenedIsAnAlertAndNothingFollows) {
    ploopSyncX = 1;
    documentNameX = (folder() / "notes" / "session.xelo").string();
    AMMovieController* c = open("/no/such/place/other.mov");
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->hasMovie());
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::Alert::shown()[0].messageText, "Can not open movie file. Brain Note file only open.");
    EXPECT_EQ(platform::Alert::shown()[0].informativeText, "Movie File Path: /no/such/place/other.mov");
    EXPECT_EQ(OpenQT.load(), 0);
    EXPECT_EQ(ploopSyncX.load(), 0);
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(setPlayMovieNotification), 0u);
    EXPECT_FALSE(c->outlet.movieWindow->isVisible());
    EXPECT_NE(log.text().find("can not open movie file"), std::string::npos);
    platform::RunLoop::main().advance(1.0);  // the timer ticks without effect
}

// A path longer than outCHAR holds is refused whole, even where the part that fits names a
// movie.
TEST_F(MovieWindowTest, APathTooLongForOutCHARIsRefusedNotCut) {
    fs::path deep = folder() / "deep";
    while (deep.string().size() < 900) deep /= std::string(60, 'd');
    fs::create_directories(deep);
    std::string cut = (deep / "x").string();
    cut += std::string(1023 - cut.size() - 4, 'x') + ".mov";
    ASSERT_EQ(cut.size(), 1023u);
    fs::copy_file(longMovie(), cut, fs::copy_options::overwrite_existing);
    const std::string tooLong = cut + ".old/clip.mov";
    AMMovieController* c = open(tooLong);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->hasMovie());
    EXPECT_EQ(platform::Alert::shown().size(), 1u);

    AMMovieController& shared = AMMovieController::sharedAMMovieController();
    outCHAR.store("/kept.mov");
    EXPECT_FALSE(shared.putoutCHAR(tooLong.c_str()));
    EXPECT_EQ(outCHAR.get(), "/kept.mov");
    EXPECT_TRUE(shared.putoutCHAR(cut.c_str()));
    EXPECT_EQ(outCHAR.get(), cut);
    char small[8];
    EXPECT_FALSE(AMMovieController::NSStringToCX("/too/long.mov", small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_TRUE(AMMovieController::NSStringToCX("/a.mov", small, sizeof small));
    EXPECT_STREQ(small, "/a.mov");
}

TEST_F(MovieWindowTest, FollowsTheDataPositionAndSpeed) {
    ploopSyncX = 1;
    AMMovieController* c = open(longMovie());
    ASSERT_TRUE(c && c->hasMovie());
    Movie* movie = c->movie();

    ploop = 1000;  // 3 whole seconds at 256 a second
    post(setCurrentTimeMovieNotification);
    EXPECT_EQ(movie->time(), 1800);
    EXPECT_EQ(c->outlet.movieCurrnetTime->stringValue(), " 00:00:03");
    EXPECT_EQ(c->outlet.movieCurrnetTimeA->stringValue(), " 00:00:03");

    ploop = 256 * 100;  // past the movie's end: its last moment
    post(setCurrentTimeMovieNotification);
    EXPECT_EQ(movie->time(), 54300);

    setLoopModeX = 1;  // in loop mode such a position leaves the movie where it is
    ploop = 1000;
    post(setCurrentTimeMovieNotification);
    EXPECT_EQ(movie->time(), 1800);
    ploop = 256 * 100;
    post(setCurrentTimeMovieNotification);
    EXPECT_EQ(movie->time(), 1800);
    setLoopModeX = 0;

    // A position past the buffer is clamped to it, and the clamp is stored back.
    maxploop = 256 * 10;
    ploop = 256 * 50;
    post(setCurrentTimeMovieNotification);
    EXPECT_EQ(ploop.load(), 256 * 10);
    EXPECT_EQ(movie->time(), 6000);

    struct Speed {
        int index;
        float rate;
    };
    for (const Speed s :
         {Speed{4, 1.67f}, Speed{0, 0.25f}, Speed{9, 20.0f}, Speed{12, 1.0f}, Speed{-1, 1.0f}}) {
        tlongE = s.index;
        post(setMovieSpeedNotification);
        EXPECT_FLOAT_EQ(c->outlet.movieViewObject->rate(), s.rate) << s.index;
    }
    c->setPloopSync(0);
    EXPECT_EQ(OpenQT.load(), 0);
    EXPECT_FALSE(c->outlet.playButton->isHidden());
    EXPECT_EQ(c->PlaymodeX, 1);
    tlongE = 4;
    post(setMovieSpeedNotification);
    EXPECT_FLOAT_EQ(c->outlet.movieViewObject->rate(), 1.0f);
    ploop = 1000;
    post(setCurrentTimeMovieNotification);
    EXPECT_EQ(movie->time(), 6000);
}

// The view shows the picture of the followed position: the samples of 2 s and 7 s (two a
// second), drawn into PNGs for a look.
TEST_F(MovieWindowTest, TheViewShowsThePictureOfTheFollowedPosition) {
    ploopSyncX = 1;
    AMMovieController* c = open(longMovie());
    ASSERT_TRUE(c && c->hasMovie());
    for (const int seconds : {2, 7}) {
        ploop = 256 * seconds + 100;
        post(setCurrentTimeMovieNotification);
        platform::ImageRGBA image;
        ASSERT_TRUE(c->outlet.movieViewObject->renderContent(image));
        EXPECT_TRUE(platform::writePNG(
            image, testOutputPath("switch-panel", "movie-frame-" + std::to_string(seconds) + "s.png")));
        const auto want = platform::media::syntheticColour(2 * seconds);
        const auto got = image.at(image.width / 2, 10);
        for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 12) << seconds << " s, channel " << k;
    }
}

// The playback worker posts the play notification on its own thread; the movie starts on
// the main thread's next turn.
TEST_F(MovieWindowTest, NotificationsFromAnotherThreadRunOnTheMainThread) {
    ploopSyncX = 1;
    AMMovieController* c = open(longMovie());
    ASSERT_TRUE(c && c->hasMovie());
    c->movie()->setTime(6000);
    std::thread worker([] { post(setPlayMovieNotification); });
    worker.join();
    EXPECT_FALSE(c->movie()->isPlaying());
    platform::RunLoop::main().advance(0.01);
    EXPECT_TRUE(c->movie()->isPlaying());
    EXPECT_LT(c->movie()->time(), 60);
    EXPECT_EQ(c->outlet.playButton->title(), "||");

    std::thread pauser([] { post(setPauseAnywayMovieNotification); });
    pauser.join();
    platform::RunLoop::main().advance(0.01);
    EXPECT_FALSE(c->movie()->isPlaying());
    EXPECT_EQ(c->outlet.playButton->title(), ">");
    post(setPauseMovieNotification);  // a toggle
    EXPECT_TRUE(c->movie()->isPlaying());
}

TEST_F(MovieWindowTest, PlayButtonTogglesAndTheEndResetsIt) {
    AMMovieController* c = open(longMovie());
    ASSERT_TRUE(c && c->hasMovie());
    EXPECT_FALSE(c->outlet.playButton->isHidden());
    EXPECT_EQ(c->outlet.playButton->title(), ">");
    c->outlet.playButton->performClick();
    EXPECT_TRUE(c->movie()->isPlaying());
    EXPECT_EQ(c->outlet.playButton->title(), "||");
    c->outlet.playButton->performClick();  // now the stop action
    EXPECT_FALSE(c->movie()->isPlaying());
    EXPECT_EQ(c->outlet.playButton->title(), ">");
    c->play(nullptr);
    c->play(nullptr);
    EXPECT_EQ(c->outlet.playButton->title(), ">");

    // Free play loops; in normal playback the end stops the movie and resets the button,
    // twice over (the notice re-arms itself).
    c->setPlaymodeMatrix(0);
    for (int round = 0; round < 2; ++round) {
        c->movie()->setTime(54000);
        c->play(nullptr);
        EXPECT_EQ(c->outlet.playButton->title(), "||");
        platform::RunLoop::main().advance(1.0);
        EXPECT_FALSE(c->movie()->isPlaying());
        EXPECT_EQ(c->outlet.playButton->title(), ">") << round;
    }
    // Play at the end rewinds first.
    c->play(nullptr);
    EXPECT_LT(c->movie()->time(), 600);
}

TEST_F(MovieWindowTest, TheTSoundIsTinkAndARepeatStartsItOver) {
    AMMovieController* c = open(longMovie());
    ASSERT_TRUE(c);
    auto& output = platform::audio::AudioOutput::shared();
    platform::RunLoop::main().advance(0.05);
    output.takeCaptured();
    const int64_t first = output.framesRendered();
    c->playTsound();
    platform::RunLoop::main().advance(0.03);
    // Played again while it sounds: cut and started from its beginning, not ignored.
    const int64_t second = output.framesRendered();
    c->playTsound();
    platform::RunLoop::main().advance(0.6);
    const auto heard = output.takeCaptured();
    ASSERT_GT(second, first);
    const auto onsets = soundOnsets(heard);
    ASSERT_FALSE(onsets.empty());
    EXPECT_EQ(heardSoundAt(heard, onsets[0]), "Tink");
    // The first one is not heard underneath the restart.
    EXPECT_EQ(heardSoundAt(heard, onsets[0] + static_cast<size_t>(second - first)), "Tink");
}

TEST_F(MovieWindowTest, WindowFramesOpacityAndClosing) {
    WQTAlphaValue = 0.6f;
    showQTFront = 1;
    NomalQTSizeR = {50, 60, 655, 552};
    AMMovieController* c = open(longMovie());
    ASSERT_TRUE(c && c->hasMovie());
    platform::Window* w = c->outlet.movieWindow;
    EXPECT_DOUBLE_EQ(w->alphaValue(), 0.6f);
    EXPECT_EQ(w->level(), platform::NSStatusWindowLevel);
    EXPECT_EQ(w->frame().origin.x, 400);  // no document frame: the normal one
    w->setFrameOrigin({120, 130});
    EXPECT_EQ(NomalQTSizeR, (WindowFrame{120, 130, 655, 552}));
    c->setTheWindow(1);
    EXPECT_EQ(w->frame().origin.x, SmallSizeR.x);
    AMMovieController::sharedAMMovieController().setWindowAlphaValue(0.3f);
    EXPECT_DOUBLE_EQ(w->alphaValue(), 0.6f);  // the open window keeps its opacity
    c->movieProperties(nullptr);
    EXPECT_TRUE(c->outlet.moviePropertiesWindow->isVisible());
    // The steering drawer: the left drawer of the movie window's drawer controller.
    ASSERT_EQ(w->drawers().size(), 1u);
    platform::Drawer& drawer = *w->drawers().front();
    EXPECT_EQ(drawer.minContentSize().width, 100);
    EXPECT_EQ(drawer.maxContentSize().height, 400);
    EXPECT_FALSE(drawer.isOpen());
    auto* steering = dynamic_cast<platform::Button*>(w->contentView().viewWithIdentifier("toggleLeftDrawer"));
    ASSERT_NE(steering, nullptr);
    steering->performClick();
    EXPECT_TRUE(drawer.isOpen());
    EXPECT_EQ(drawer.edge(), platform::RectEdge::MinX);

    c->outlet.movieWindow->close();
    EXPECT_EQ(ShowQTWindow, 0);
    EXPECT_EQ(ploopSyncX.load(), 0);
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(setCurrentTimeMovieNotification),
              0u);
    platform::RunLoop::main().advance(0.01);
    EXPECT_TRUE(openMovieControllers().empty());
    for (const char* line : {"windowWillClose OpenQT=", "dealloc timer", "AMDraweController dealloc",
                             "dealloc DisposeCallBack", "dealloc window"})
        EXPECT_NE(log.text().find(line), std::string::npos) << line;
}

TEST_F(MovieWindowTest, DocumentFrameIsKeptWhileADocumentReopens) {
    OpenQTX = 1;
    NomalQTSizeR = {50, 60, 600, 500};
    AMMovieController* c = open(longMovie());
    ASSERT_TRUE(c && c->hasMovie());
    EXPECT_EQ(c->outlet.movieWindow->frame().origin.x, 50);
    EXPECT_EQ(c->outlet.movieWindow->frame().size.width, 600);
    OpenQTX = 0;
}

// [steering] ---------------------------------------------------------------------------

namespace {

class SteeringTest : public MovieWindowTest {
  protected:
    void SetUp() override {
        MovieWindowTest::SetUp();
        platform::media::SyntheticMovieSpec spec;
        spec.duration = 8000;
        spec.frames = 80;
        spec.sound = true;
        c.gMovie = Movie::fromSource(platform::media::makeSyntheticSource(spec));
        view.setMovie(c.gMovie);
        c.outlet.movieViewObject = &view;
        c.outlet.displayHereRate = &rate;
        c.outlet.displayHereploop = &volume;
        c.MovieLength = 8000;
        for (int k = 0; k < 8; ++k) c.segmentStart(k) = k * 1000.0f;
        c.SoundSlider_value = 2.0f;
        c.SpeedSlider_value = 32.0f;
        for (auto* table : {&peakSWfftCount, &peakSWcoherenceCount})
            for (auto& row : *table)
                for (auto& slot : row)
                    for (auto& rec : slot) rec = BSCountRecord{};
        peakFFTA[0].value = 0;
        peakFFTA[0].hz = 0;
    }
    static void setCount(int row, int state, float value, float hz) {
        auto& rec = (row < 4 ? peakSWfftCount : peakSWcoherenceCount)[row][state][0];
        rec.level = value;
        rec.hz = hz;
    }
    int bandsOn() const {
        int on = 0;
        for (int k = 0; k < 8; ++k) on += const_cast<AMMovieController&>(c).bandState(k);
        return on;
    }
    AMMovieController c;
    platform::media::MovieView view{platform::NSMakeRect(0, 0, 64, 64)};
    platform::TextField rate, volume;
};

}  // namespace

TEST(MovieSteering, BandsOfFrequencies) {
    struct Case {
        float hz;
        int band;
    };
    const Case cases[] = {{0.5f, 0}, {1.99f, 0}, {2, 1},  {3.9f, 1}, {4, 2},       {8, 3},
                          {12, 4},   {14.9f, 4}, {15, 5}, {20, 6},   {30, 7},      {39.9f, 7},
                          {40, 0},   {0, 0},     {-3, 0}, {NAN, 0},  {INFINITY, 0}};
    for (const Case& k : cases) EXPECT_EQ(movieBandOfFrequency(k.hz), k.band) << k.hz;
}

TEST_F(SteeringTest, SpeedFollowsABrainStateAndNeverStands) {
    c.setSpeedControl(1);
    c.setSpeedBrainNumber(5);  // a coherence row
    c.setSpeedPFCNumber(3);
    setCount(5, 3, 32.0f, 10);
    c.MovieSpeedControl();
    EXPECT_FLOAT_EQ(view.rate(), 0.01f);
    EXPECT_EQ(rate.stringValue(), "0.01");
    setCount(5, 3, 64.0f, 10);
    c.MovieSpeedControl();
    EXPECT_FLOAT_EQ(view.rate(), 1.0f);
    setCount(5, 3, 16.0f, 10);
    c.MovieSpeedControl();
    EXPECT_FLOAT_EQ(view.rate(), -0.5f);
    c.setSpeedControl(0);
    EXPECT_FLOAT_EQ(view.rate(), 1.0f);
    EXPECT_EQ(rate.stringValue(), "1.00");
    setCount(5, 3, 96.0f, 10);
    c.MovieSpeedControl();  // off: nothing
    EXPECT_FLOAT_EQ(view.rate(), 1.0f);
}

TEST_F(SteeringTest, VolumeIsCappedAndOffIsAHundred) {
    c.setSoundControl(1);
    c.setRerizEreriNumber(1);
    c.setSoundPFCNumber(8);
    setCount(1, 8, 100.0f, 10);  // 100 x 2 = 200
    c.MovieSoundVolumeControl();
    EXPECT_EQ(c.gMovie->volume(), 128);
    EXPECT_EQ(volume.stringValue(), "128");
    setCount(1, 8, 20.7f, 10);
    c.MovieSoundVolumeControl();
    EXPECT_EQ(c.gMovie->volume(), 41);
    c.setSoundControl(0);
    EXPECT_EQ(c.gMovie->volume(), 100);
    EXPECT_EQ(volume.stringValue(), "100");
}

TEST_F(SteeringTest, FrameJumpsOnlyWhenTheBandChanges) {
    c.setFrameChangeBS(1);
    c.setFrameBrainNumber(0);
    c.setFramePFCNumber(2);
    setCount(0, 2, 10.0f, 1.0f);  // Eye, as at the start: no jump
    c.gMovie->setTime(123);
    c.MovieFrameControl();
    EXPECT_EQ(c.gMovie->time(), 123);
    EXPECT_EQ(bandsOn(), 0);
    setCount(0, 2, 10.0f, 10.0f);  // Alpha
    c.MovieFrameControl();
    EXPECT_EQ(c.gMovie->time(), 3000);
    EXPECT_EQ(c.BSpeakFrequencyZ, 3);
    EXPECT_EQ(c.FrameAplhaBSX, 1);
    EXPECT_EQ(bandsOn(), 1);
    c.gMovie->setTime(3500);  // plays on: the same band never re-seeks
    c.MovieFrameControl();
    EXPECT_EQ(c.gMovie->time(), 3500);
    setCount(0, 2, 10.0f, 40.0f);  // 40 Hz is Eye again
    c.MovieFrameControl();
    EXPECT_EQ(c.gMovie->time(), 0);
    EXPECT_EQ(c.FrameEyeBSX, 1);
    EXPECT_EQ(bandsOn(), 1);
    c.setFrameChangeBS(0);
    setCount(0, 2, 10.0f, 25.0f);
    c.MovieFrameControl();
    EXPECT_EQ(c.gMovie->time(), 0);
}

TEST_F(SteeringTest, ABandButtonShowsItsSegmentWhileTheStepIsOff) {
    platform::Button gamma(platform::NSMakeRect(0, 0, 10, 10), "Gamma", platform::ButtonType::PushOnPushOff);
    c.setFrameDeltaBS(1);
    gamma.setState(1);
    c.FrameGammaBS(&gamma);
    EXPECT_EQ(c.gMovie->time(), 7000);
    EXPECT_EQ(c.FrameGammaBSX, 1);
    EXPECT_EQ(c.FrameDeltaBSX, 0);
    EXPECT_EQ(bandsOn(), 1);
    c.setThetaHSlider(2500.7f);  // a segment start shows its frame, whole units
    EXPECT_EQ(c.gMovie->time(), 2500);
    EXPECT_FLOAT_EQ(c.ThetaHSlider_value, 2500.7f);
}

TEST_F(SteeringTest, SizeByPeakPowerAndFrequency) {
    peakFFTA[0].value = 20.0f;
    peakFFTA[0].hz = 12.0f;
    c.setMoviesizeNumber(4);
    EXPECT_FLOAT_EQ(c.lastMagnification(), 2.0f);
    EXPECT_FALSE(view.isControllerVisible());
    EXPECT_EQ(view.frame().size.width, 128);
    c.setOptionControl(1);
    c.setFrameSlider(0.05f);
    c.MovieSizeControl();
    EXPECT_FLOAT_EQ(c.lastMagnification(), 1.0f);
    c.setMoviesizeNumber(5);
    EXPECT_FLOAT_EQ(c.lastMagnification(), 1.2f);
    c.setRateON(1);
    c.setRateSlider(0.25f);
    c.MovieSizeControl();
    EXPECT_FLOAT_EQ(c.lastMagnification(), 3.0f);
    c.setMoviesizeNumber(1);
    EXPECT_TRUE(view.isControllerVisible());
    EXPECT_FLOAT_EQ(c.lastMagnification(), 1.0f);
    peakFFTA[0].value = 50.0f;
    c.MovieSizeControl();  // fixed sizes are left alone
    EXPECT_FLOAT_EQ(c.lastMagnification(), 1.0f);
    c.setMoviesizeNumber(2);
    EXPECT_FLOAT_EQ(c.lastMagnification(), 0.5f);
    EXPECT_EQ(view.frame().size.height, 24 + platform::media::MovieView::kControllerHeight);
    peakFFTA[0].value = 0;
    peakFFTA[0].hz = 0;
}

TEST_F(SteeringTest, TheTimerRunsTheStepsInOrder) {
    c.setSpeedControl(1);
    c.setSoundControl(1);
    setCount(0, 0, 64.0f, 10.0f);
    c.timerUpdate();
    EXPECT_FLOAT_EQ(view.rate(), 1.0f);
    EXPECT_EQ(c.gMovie->volume(), 128);
    AMMovieController none;
    none.setSpeedControl(1);
    none.timerUpdate();  // no movie: nothing
}

TEST_F(MovieWindowTest, PopupListsFollowTheDeviceConfiguration) {
    struct Case {
        int config;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {0, {"CH 1", "---", "---", "---", "---", "---"}},
        {1, {"CH 1 (L)", "CH 2 (R)", "--", "---", "Coherence", "----"}},
        {2, {"CH 1", "CH 2", "CH 3", "--", "Coherence", "---"}},
        {7,
         {"CH 1", "CH 2", "CH 3", "CH 4", "CH 1 & CH 2 Coherence", "CH 3 & CH 4 Coherence",
          "CH 1 & CH 3 Coherence", "CH 2 & CH 4 Coherence", "CH 1 & CH 4 Coherence",
          "CH 2 & CH 3 Coherence"}},
    };
    AMMovieController* c = open(longMovie());
    ASSERT_TRUE(c && c->hasMovie());
    for (const Case& k : cases) {
        DeviceConfig = k.config;
        c->fillSteeringPopups();
        for (platform::PopUpButton* p : {c->outlet.RerizEreri, c->outlet.FrameBrain, c->outlet.SpeedBrain}) {
            ASSERT_EQ(p->numberOfItems(), static_cast<int>(k.items.size())) << k.config;
            for (size_t i = 0; i < k.items.size(); ++i)
                EXPECT_EQ(p->itemTitleAtIndex(static_cast<int>(i)), k.items[i]);
            EXPECT_EQ(p->indexOfSelectedItem(), 0);
        }
    }
    // A pop-up's choice is its entry index, placeholders included.
    c->outlet.RerizEreri->selectItemAtIndex(4);
    c->outlet.RerizEreri->sendAction();
    EXPECT_EQ(c->setRerizEreriNumberX, 4);
}
