// The players' transport, the properties panel, and the end-of-sound notice: it reaches
// only the live player whose sound ended, also when two windows share a slot.
#include <memory>

#include "tests/sound-players/window_fixture.h"

namespace {

using Transport = SoundPlayerWindowTest;
using platform::media::Movie;

std::shared_ptr<Movie> synthetic(platform::media::TimeValue duration) {
    platform::media::SyntheticMovieSpec spec;
    spec.duration = duration;
    spec.sound = true;
    return Movie::fromSource(platform::media::makeSyntheticSource(spec));
}

TEST_F(Transport, ThePanelShowsTheLengthWhereTheScaleIsLabelledAndTheOtherWayRound) {
    const auto tones = fiveTones();
    AMSoundController& p = openFolder(tones);
    struct Case {
        platform::media::TimeValue duration;
        int shownInTimeScale, shownInDuration;
    };
    for (const Case c : {Case{90000, 150, 600}, Case{599, 0, 600}}) {
        auto movie = synthetic(c.duration);
        p.setMoviePropertyWindowControlValues(movie.get());
        EXPECT_EQ(p.outlet.movieTimeScale->intValue(), c.shownInTimeScale);
        EXPECT_EQ(p.outlet.movieDuration->intValue(), c.shownInDuration);
    }
    struct Mode {
        int mode;
        const char* text;
    };
    for (const Mode m : {Mode{0, "select by mouse"}, Mode{1, "auto play"}, Mode{2, "random play"},
                         Mode{3, "by BS"}, Mode{9, "by BS"}}) {
        p.setSelectSoundNumberX = m.mode;
        p.setMoviePropertyWindowControlValues(p.gMovie.get());
        EXPECT_EQ(p.outlet.autoPlayEnabled->stringValue(), m.text) << m.mode;
        EXPECT_EQ(p.outlet.trackCount->stringValue(), "tone1.wav");
    }
    // The newest movie's track names stand first.
    EXPECT_FALSE(p.movieTrackMediaTypesArray.empty());
}

TEST_F(Transport, PlayStopAndTheMovesKeepThePlayingState) {
    const auto tones = fiveTones();
    AMSoundController& p = openFolder(tones);
    auto* view = p.outlet.movieViewObject;
    platform::Button* b = p.outlet.playButton;

    // A sound at its end plays again from its beginning.
    p.setPlaymodeMatrix(0);
    play(1.0);
    ASSERT_TRUE(p.gMovie->isDone());
    EXPECT_EQ(button(p), ">");
    p.play(b);
    EXPECT_TRUE(view->isPlaying());
    EXPECT_LT(p.gMovie->time(), 60);
    EXPECT_EQ(p.senderX, b);
    // Play on a playing sound stops it and still shows "||"; the button's next click stops.
    p.play(b);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(button(p), "||");
    b->performClick();
    EXPECT_EQ(button(p), ">");

    // Moves: a playing sound plays on at the rate it had; a stopped one stays stopped.
    view->setRate(1.5f);
    p.playX();
    p.stepForward(nullptr);
    EXPECT_TRUE(view->isPlaying());
    EXPECT_FLOAT_EQ(view->rate(), 1.5f);
    p.stopX();
    EXPECT_EQ(button(p), ">");
    p.goToBeginning(nullptr);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_FLOAT_EQ(view->rate(), 1.5f);
    EXPECT_EQ(p.gMovie->time(), 0);

    // Step forward on a finished movie rewinds first, then steps once from there.
    platform::media::SyntheticMovieSpec spec;
    spec.duration = 600;
    spec.frames = 10;
    std::shared_ptr<Movie> frames = Movie::fromSource(platform::media::makeSyntheticSource(spec));
    p.gMovie = frames;
    view->setMovie(frames);
    frames->goToEnd();
    ASSERT_TRUE(frames->isDone());
    p.stepForward(nullptr);
    EXPECT_EQ(frames->time(), 60);
    // Stop on a finished sound leaves it at its beginning.
    p.goToEnd(nullptr);
    p.stopX();
    EXPECT_EQ(p.gMovie->time(), 0);
    EXPECT_EQ(button(p), ">");
}

TEST_F(Transport, TheEndOfASoundReachesOnlyThePlayerWhoseSoundEnded) {
    const auto tones = fiveTones();
    AMSoundController& a = openFolder(tones);
    AMSoundController& b = openFolder({tone(5, 3.0, "Long")});
    for (AMSoundController* p : {&a, &b}) {
        p->setPlaymodeMatrix(0);
        p->movieStop = 0;
    }
    play(0.8);
    EXPECT_EQ(a.movieStop, 1);
    EXPECT_EQ(button(a), ">");
    EXPECT_EQ(b.movieStop, 0);
    EXPECT_EQ(button(b), "||");
    EXPECT_TRUE(b.gMovie->isPlaying());
    // The notice was armed again for the next end.
    a.movieStop = 0;
    a.playX();
    play(0.8);
    EXPECT_EQ(a.movieStop, 1);
    // Looping sounds never end.
    a.setPlaymodeMatrix(1);
    a.movieStop = 0;
    a.playX();
    play(1.2);
    EXPECT_EQ(a.movieStop, 0);
}

TEST_F(Transport, TwoWindowsOfOneSlotEachGetTheirOwnEnds) {
    const auto tones = fiveTones();
    AMSoundController& first = openFolder(tones);
    openSound = 0;
    AMSoundController& second = openFolder(tones);
    ASSERT_EQ(first.slot(), 0);
    ASSERT_EQ(second.slot(), 0);
    EXPECT_EQ(gMySoundControllerObject[0], &second);

    // The older window's end reaches the older window.
    first.setPlaymodeMatrix(0);
    second.stopX();
    first.movieStop = second.movieStop = 0;
    play(0.8);
    EXPECT_EQ(first.movieStop, 1);
    EXPECT_EQ(second.movieStop, 0);

    // The first closed: the holder forgets it, and the second still gets its ends.
    first.playX();
    closePlayer(first);
    EXPECT_NE(gMySoundControllerObject[0], &first);
    second.setPlaymodeMatrix(0);
    second.movieStop = 0;
    second.playX();
    play(0.8);
    EXPECT_EQ(second.movieStop, 1);
    EXPECT_EQ(button(second), ">");
    closePlayer(second);
    EXPECT_EQ(gMySoundControllerObject[0], nullptr);
}

TEST_F(Transport, ClosingStopsTheTimerAndTheSoundBeforeThePlayerGoes) {
    const auto tones = fiveTones();
    AMSoundController& p = openFolder(tones);
    std::shared_ptr<Movie> movie = p.gMovie;
    p.setPlaymodeMatrix(0);
    p.outlet.movieWindow->close();
    EXPECT_FALSE(p.hasTimer());
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_NE(log.text().find("windowWillClose"), std::string::npos);
    platform::RunLoop::main().advance(0.01);
    EXPECT_TRUE(openSoundPlayers().empty());
    // Its movie, still held here, ends with no player to tell.
    movie->start();
    play(1.0);
    EXPECT_TRUE(movie->isDone());
}

TEST_F(Transport, TheThirtyEndFunctionsWorkOnTheirOwnSlotsHolder) {
    AMSoundController three(3), four(4);
    AMSsaveObjectForCallbackC(&three);
    AMSsaveObjectForCallbackD(&four);
    EXPECT_EQ(gMySoundControllerObject[3], &three);
    EXPECT_EQ(gMySoundControllerObject[4], &four);
    three.movieStop = four.movieStop = 0;
    AMSCallBackProcC();
    EXPECT_EQ(three.movieStop, 1);
    EXPECT_EQ(four.movieStop, 0);
    AMSadjustPlayButtonForMyMovieControllerObjectI();  // an empty holder does nothing
    EXPECT_EQ(kSoundEndFunctions[0].callBack, AMSCallBackProc);
    EXPECT_EQ(kSoundEndFunctions[9].save, AMSsaveObjectForCallbackI);
}

}  // namespace
