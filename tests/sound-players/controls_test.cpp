// A player's check boxes, play modes, sliders and pop-ups: the cascades between them, what
// each does to playback, that only actions store (each in its own slot's entry), and the
// stored settings a reopened player takes back.
#include <array>
#include <cmath>

#include "desktop/document/document.h"
#include "desktop/settings/sound_group.h"
#include "platform/foundation/plist.h"
#include "tests/sound-players/window_fixture.h"

namespace {

using namespace soundcontrol;

class Controls : public SoundPlayerWindowTest {
  protected:
    static std::vector<std::string> rows(int n) {
        std::vector<std::string> out;
        for (int k = 1; k <= n; ++k) out.push_back(tone(k, 0.3, "Rows"));
        return out;
    }
    static platform::Button& box(AMSoundController& p, int index) { return *p.outlet.switchBox[index]; }
    static platform::Slider& slider(AMSoundController& p, int index) { return *p.outlet.slider[index]; }
    static void click(AMSoundController& p, int index) { box(p, index).performClick(); }
    static void move(AMSoundController& p, int index, double value) {
        slider(p, index).setDoubleValue(value);
        slider(p, index).sendAction();
    }
    static std::vector<int> bandBoxes(AMSoundController& p) {
        std::vector<int> on;
        for (int k = 0; k < kBands; ++k)
            if (box(p, kFirstBandBox + k).state() != 0 || p.switchMirror(kFirstBandBox + k) != 0)
                on.push_back(k);
        return on;
    }
    // Every entry of the thirty per-slot arrays.
    using Entries = std::vector<float>;
    static Entries entries() {
        Entries out;
        for (const SoundSlotArray& a : kSoundSlotArrays)
            for (int e = 0; e < kSoundSlotEntries; ++e)
                out.push_back(a.isInt() ? static_cast<float>(a.ints[e]) : a.reals[e]);
        return out;
    }
};

TEST_F(Controls, TheMasterTakesSpeedAndVolumeOffAndTheirEntriesStay) {
    AMSoundController& p = openFolder(rows(2));
    p.gMovie->setVolume(77);
    click(p, SpeedControl);
    EXPECT_EQ(box(p, VolumeTimeSpeedControl).state(), 1);
    click(p, VolumeControl);
    p.outlet.movieViewObject->setRate(0.5f);
    EXPECT_EQ(SpeedControlA[0], 1);
    EXPECT_EQ(SoundControlA[0], 1);
    click(p, VolumeTimeSpeedControl);
    EXPECT_EQ(p.VolumeTimeSpeedControlX, 0);
    EXPECT_EQ(box(p, SpeedControl).state(), 0);
    EXPECT_EQ(box(p, VolumeControl).state(), 0);
    EXPECT_EQ(p.SpeedControlX + p.SoundControlX, 0);
    EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), 1.0f);
    EXPECT_FLOAT_EQ(p.RateField()->floatValue(), 1.0f);
    EXPECT_EQ(p.gMovie->volume(), 77);
    EXPECT_EQ(SpeedControlA[0], 1);
    EXPECT_EQ(SoundControlA[0], 1);
}

TEST_F(Controls, VolumeControlOnTicksTheMasterAndTheTimeSwitchDoesNot) {
    AMSoundController& p = openFolder(rows(2));
    click(p, TimeControl);
    EXPECT_EQ(p.FrameControlX, 1);
    EXPECT_EQ(p.VolumeTimeSpeedControlX, 0);
    click(p, VolumeControl);
    EXPECT_EQ(p.VolumeTimeSpeedControlX, 1);
    EXPECT_EQ(box(p, VolumeTimeSpeedControl).state(), 1);
}

TEST_F(Controls, BrainRhythmOnForcesPlayOnceAndSelectionByMouse) {
    AMSoundController& p = openFolder(rows(3));
    p.outlet.SelectSound->clickItemAtIndex(2);
    EXPECT_EQ(p.setSelectSoundNumberX, 2);
    EXPECT_EQ(setSelectSoundNumberA[0], 2);
    EXPECT_EQ(p.setSelectSoundstr, "Random select");
    EXPECT_EQ(p.PlaymodeX, 0);
    p.setPlaymodeMatrix(1);
    click(p, UseBSON);
    EXPECT_EQ(UseBSONA[0], 1);
    EXPECT_EQ(p.outlet.SelectSound->titleOfSelectedItem(), "By Mouse click");
    EXPECT_EQ(p.setSelectSoundNumberX, 0);
    EXPECT_EQ(p.outlet.setPlaymodeMatrix->selectedCell()->tag(), 0);
    EXPECT_EQ(p.outlet.movieViewObject->loopMode(), 0);
    // The setters stored nothing; the title is the one picked last.
    EXPECT_EQ(setSelectSoundNumberA[0], 2);
    EXPECT_EQ(PlaymodeA[0], 1);
    EXPECT_EQ(p.setSelectSoundstr, "Random select");
    // "By Mouse click" picked by hand leaves the play mode; selection mode 3 is play once.
    p.setPlaymodeMatrix(1);
    p.outlet.SelectSound->clickItemAtIndex(0);
    EXPECT_EQ(p.PlaymodeX, 1);
    p.setSelectSoundNumber(3);
    EXPECT_EQ(p.setSelectSoundNumberX, 3);
    EXPECT_EQ(p.PlaymodeX, 0);
    EXPECT_EQ(p.outlet.SelectSound->indexOfSelectedItem(), -1);
}

TEST_F(Controls, PlayModesChangeOnePropertyEach) {
    AMSoundController& p = openFolder(rows(2));
    p.setPlaymodeMatrix(2);
    p.setPlaymodeMatrix(0);
    EXPECT_EQ(p.outlet.movieViewObject->loopMode(), 0);
    EXPECT_TRUE(p.outlet.movieViewObject->playsSelectionOnly());
    p.setPlaymodeMatrix(7);
    EXPECT_EQ(p.PlaymodeX, 0);
    EXPECT_EQ(p.outlet.movieViewObject->loopMode(), 0);
    EXPECT_TRUE(p.outlet.movieViewObject->playsSelectionOnly());
    p.outlet.setPlaymodeMatrix->clickCellAtRow(0, 3);
    EXPECT_EQ(PlaymodeA[0], 3);
    EXPECT_FALSE(p.outlet.movieViewObject->playsSelectionOnly());
}

TEST_F(Controls, BandBoxesShowOneBandAndAClickOpensItsRow) {
    AMSoundController& p = openFolder(rows(8));
    p.setFrameDeltaBS(1);
    EXPECT_EQ(bandBoxes(p), std::vector<int>{1});
    p.setFrameThetaBS(0);
    EXPECT_TRUE(bandBoxes(p).empty());
    // Brain rhythm off, "By Mouse click": unticking the ticked Delta box still opens and
    // starts the Delta row.
    p.setFrameDeltaBS(1);
    p.stop(nullptr);
    click(p, FrameDeltaBS);
    EXPECT_TRUE(bandBoxes(p).empty());
    EXPECT_EQ(p.selectedRowX, 1);
    EXPECT_EQ(p.fileName, "tone2.wav");
    EXPECT_TRUE(p.gMovie->isPlaying());
    EXPECT_NEAR(toneHzOf(play(0.1)), 400, 15);
    click(p, FrameGammaBS);
    EXPECT_EQ(bandBoxes(p), std::vector<int>{7});
    EXPECT_EQ(p.selectedRowX, 7);
}

TEST_F(Controls, TheRateSwitchAndTheRateSlider) {
    AMSoundController& p = openFolder(rows(2));
    click(p, RateON);
    EXPECT_EQ(box(p, RateON).state(), 1);
    move(p, RateSlider, 0);
    EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), 0.01f);
    EXPECT_FLOAT_EQ(p.RateField()->floatValue(), 0.01f);
    EXPECT_FLOAT_EQ(p.SpeedSlider_value, 0.01f);
    move(p, RateSlider, 2.5);
    EXPECT_FLOAT_EQ(p.gMovie->rate(), 2.5f);
    click(p, RateON);
    EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), 1.0f);
    EXPECT_DOUBLE_EQ(slider(p, RateSlider).doubleValue(), 1.0);
    EXPECT_FLOAT_EQ(p.RateField()->floatValue(), 1.0f);
    // Off: the movie keeps its rate, the offset is the slider's, the speed slider stays.
    const double speedAt = slider(p, SpeedSlider).doubleValue();
    move(p, RateSlider, 1.5);
    EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), 1.0f);
    EXPECT_FLOAT_EQ(p.SpeedSlider_value, 1.5f);
    EXPECT_DOUBLE_EQ(slider(p, SpeedSlider).doubleValue(), speedAt);
    // Rate switch off while speed control is on: 1.0 now, the brain's rate on the next tick.
    click(p, SpeedControl);
    click(p, RateON);
    click(p, RateON);
    EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), 1.0f);
    p.timerUpdate();
    EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), (0 - 1.5f) / 32);
}

TEST_F(Controls, ABandSliderOpensItsRowOfTheCurrentBlock) {
    AMSoundController& p = openFolder(rows(20));
    SoundBlockX = 2;
    PlaySoundBlockX = 2;
    move(p, EyedeltaLSlider, 2.7);
    EXPECT_EQ(p.selectedRowX, 12);
    EXPECT_FLOAT_EQ(EyedeltaLSlider_valueA[0], 2.7f);
    EXPECT_FLOAT_EQ(p.EyedeltaLSlider_value, 2.7f);
    EXPECT_EQ(p.fileName, "tone13.wav");
    EXPECT_TRUE(p.gMovie->isPlaying());
    EXPECT_EQ(p.movieStop, 1);  // the opening armed the end notice again
    SoundBlockX = 4;
    const struct { int block, row; } cases[] = {{2, 10}, {4, 19}, {1, 5}};
    for (const auto& c : cases) {
        PlaySoundBlockX = c.block;
        p.setAlphaLSlider(5);
        EXPECT_EQ(p.selectedRowX, c.row) << c.block;
    }
}

TEST_F(Controls, TheTimeSliderMovesTheSoundAndRecordOnlySlidersStoreNothing) {
    AMSoundController& p = openFolder(rows(2));
    platform::RunLoop::main().advance(0.1);
    ASSERT_GT(p.gMovie->time(), 0);
    move(p, soundcontrol::TimeSlider, 0);
    EXPECT_LT(p.gMovie->time(), 10);
    platform::RunLoop::main().advance(0.05);
    const auto at = p.gMovie->time();
    p.setTimeSlider(static_cast<float>(p.gMovie->duration() + 600));
    EXPECT_GE(p.gMovie->time(), at);
    const Entries before = entries();
    for (int k : {UseBSSlider, OnOffSWBSSlider, UseFBSSlider, soundcontrol::TimeSlider}) {
        move(p, k, 0.5);
        EXPECT_FLOAT_EQ(p.sliderMirror(k), 0.5f);
    }
    EXPECT_EQ(entries(), before);
}

TEST_F(Controls, OverTenSlotsOnlyActionsStoreAndOnlyInTheirSlot) {
    const auto files = rows(4);
    std::vector<AMSoundController*> players;
    for (int k = 0; k < kSoundPlayerSlots; ++k) players.push_back(&openFolder(files));
    for (AMSoundController* p : players) {
        const int slot = p->slot();
        const auto check = [&](const char* control, const float* stored, auto act) {
            const Entries before = entries();
            act();
            const Entries after = entries();
            for (size_t i = 0; i < before.size(); ++i) {
                const SoundSlotArray& a = kSoundSlotArrays[i / kSoundSlotEntries];
                const int e = static_cast<int>(i % kSoundSlotEntries);
                const float* cell = a.isInt() ? nullptr : &a.reals[e];
                const bool mine =
                    e == slot && stored &&
                    (cell == stored + slot || (a.isInt() && static_cast<const void*>(&a.ints[e]) ==
                                                                static_cast<const void*>(stored + slot)));
                if (!mine) {
                    EXPECT_EQ(after[i], before[i]) << control << " slot " << slot << " " << a.label << e;
                }
            }
        };
        // Setters store nothing.
        for (int k = 0; k < kSwitches; ++k)
            check(kSwitchTable[k].setter, nullptr, [&] { p->setSwitch(k, 1 - p->switchMirror(k)); });
        for (int k = 0; k < kSliders; ++k)
            check(kSliderTable[k].setter, nullptr, [&] { p->setSliderValue(k, 1.25f); });
        for (int k = 0; k < kPopups; ++k)
            check(kPopupTable[k].setter, nullptr, [&] { p->setPopupNumber(k, 1); });
        // Actions store their own entry, with the control's value.
        for (int k = 0; k < kSwitches; ++k) {
            const auto* array = kSwitchTable[k].perSlot;
            check(kSwitchTable[k].action, array ? reinterpret_cast<const float*>(*array) : nullptr,
                  [&] { click(*p, k); });
            if (array) {
                EXPECT_EQ((*array)[slot], p->outlet.switchBox[k]->state()) << kSwitchTable[k].action;
            }
        }
        for (int k = 0; k < kSliders; ++k) {
            const auto* array = kSliderTable[k].perSlot;
            check(kSliderTable[k].action, array ? *array : nullptr, [&] { move(*p, k, 0.75); });
            if (array) {
                EXPECT_FLOAT_EQ((*array)[slot], 0.75f) << kSliderTable[k].action;
            }
        }
        for (int k = 0; k < kPopups; ++k) {
            const auto* array = kPopupTable[k].perSlot;
            check(kPopupTable[k].action, reinterpret_cast<const float*>(*array),
                  [&] { p->popupOutlet(k)->clickItemAtIndex(1); });
            EXPECT_EQ((*array)[slot], 1) << kPopupTable[k].action;
        }
        click(*p, UseBSON);  // leave the rhythm off for the next
    }
    const auto matrix = players[4]->outlet.setPlaymodeMatrix;
    matrix->clickCellAtRow(0, 2);
    EXPECT_EQ(PlaymodeA[4], 2);
}

TEST_F(Controls, ABrowserPlayerStartsFromTheDefaultsWhateverItsSlotHolds) {
    firsttimeAMSoundController = 1;  // no family reset at the opening
    EyedeltaLSlider_valueA[0] = 6;
    VolumeSlider_valueA[0] = 9;
    setSpeedPFCNumberA[0] = 4;
    UseBSONA[0] = 1;
    AMSoundController& p = openFolder(rows(10));
    for (int k = 0; k < kBands; ++k)
        EXPECT_FLOAT_EQ(p.sliderMirror(kFirstBandSlider + k), static_cast<float>(k));
    EXPECT_FLOAT_EQ(p.VolumeSlider_value, 2.0f);
    EXPECT_FLOAT_EQ(p.SpeedSlider_value, 32.0f);
    for (int k = 0; k < kPopups; ++k) EXPECT_EQ(p.popupNumber(k), 0);
    EXPECT_EQ(p.PlaymodeX, 1);
    EXPECT_EQ(p.UseBSONX, 0);
    EXPECT_TRUE(p.gMovie->isPlaying());
    EXPECT_EQ(VolumeSlider_valueA[0], 9);
    EXPECT_EQ(UseBSONA[0], 1);
    // Band sliders reach from 0 to the rows per block.
    for (const auto& [count, blocks, max] : {std::tuple{10, 3, 3.0}, std::tuple{2, 4, 0.0}}) {
        closeAllSoundPlayers();
        SoundBlockX = blocks;
        AMSoundController& q = openFolder(rows(count));
        for (int k = 0; k < kBands; ++k) {
            EXPECT_DOUBLE_EQ(slider(q, kFirstBandSlider + k).maxValue(), max);
            EXPECT_DOUBLE_EQ(slider(q, kFirstBandSlider + k).minValue(), 0.0);
        }
    }
}

TEST_F(Controls, AReopenedPlayerOpensItsBandRowsInTurnAndKeepsGammasRow) {
    const auto files = rows(8);
    AMSoundController::sharedAMSoundController().initSoundNSStr();
    firsttimeAMSoundController = 1;
    RowsCountA[0] = 8;
    for (int i = 0; i < 8; ++i) SendSoundstr[i] = files[static_cast<size_t>(i)];
    for (int k = 0; k < 7; ++k) *kSliderTable[kFirstBandSlider + k].perSlot[0] = 4;
    BetaHSlider_valueA[0] = 9;
    setSelectSoundNumberA[0] = 1;
    PlaymodeA[0] = 2;
    TimeSlider_valueA[0] = 500;  // carried for the group, never applied
    log.clear();
    Xelo4DrawDocument().SoundOpenFromFileAction();
    AMSoundController& p = *openSoundPlayers().at(0);
    size_t opened = 0;
    for (size_t at = log.text().find("MovieSoundSelectOpen"); at != std::string::npos;
         at = log.text().find("MovieSoundSelectOpen", at + 1))
        ++opened;
    EXPECT_EQ(opened, 8u);
    EXPECT_EQ(p.selectedRowX, 7);
    EXPECT_FLOAT_EQ(p.BetaHSlider_value, 9);
    EXPECT_DOUBLE_EQ(slider(p, BetaHSlider).doubleValue(), 8);
    EXPECT_FLOAT_EQ(p.TimeSlider_value, 0);
    EXPECT_DOUBLE_EQ(slider(p, soundcontrol::TimeSlider).doubleValue(), 0);
    // Rhythm off: "Auto Next" and play mode 2 both come back.
    EXPECT_EQ(p.setSelectSoundNumberX, 1);
    EXPECT_EQ(p.PlaymodeX, 2);
    for (const char* line :
         {"start setNewValue\n", "end of setNewValue\n", "start setNewValueA\n", "end of setNewValueA\n"})
        EXPECT_NE(log.text().find(line), std::string::npos) << line;
    EXPECT_TRUE(p.gMovie->isPlaying());

    // Rhythm stored on: play mode 0 and "By Mouse click" win.
    closeAllSoundPlayers();
    platform::RunLoop::main().advance(0.01);
    UseBSONA[0] = 1;
    Xelo4DrawDocument().SoundOpenFromFileAction();
    AMSoundController& q = *openSoundPlayers().at(0);
    EXPECT_EQ(q.setSelectSoundNumberX, 0);
    EXPECT_EQ(q.PlaymodeX, 0);
    EXPECT_EQ(q.UseBSONX, 1);
    EXPECT_TRUE(q.hasTimer());
}

// Everything a restore gives a player, as one list of numbers.
std::vector<double> restoredFields(AMSoundController& p) {
    std::vector<double> out = {static_cast<double>(p.RowsCountX), static_cast<double>(p.selectedRowX),
                               static_cast<double>(p.PlaymodeX), static_cast<double>(p.movieStop)};
    for (int k = 0; k < kSliders; ++k)
        if (kSliderTable[k].perSlot) out.push_back(p.sliderMirror(k));
    for (int k = 0; k < kPopups; ++k) out.push_back(p.popupNumber(k));
    for (int k = 0; k < kSwitches; ++k) out.push_back(p.switchMirror(k));
    for (int k = 0; k < kPopups; ++k) out.push_back(p.popupOutlet(k)->indexOfSelectedItem());
    for (int k = 0; k < kSwitches; ++k) out.push_back(p.outlet.switchBox[k]->state());
    for (int k = kFirstBandSlider; k < kSliders; ++k) out.push_back(p.outlet.slider[k]->doubleValue());
    out.push_back(p.outlet.slider[VolumeSlider]->doubleValue());
    out.push_back(p.outlet.slider[SpeedSlider]->doubleValue());
    out.push_back(p.outlet.movieViewObject->loopMode());
    out.push_back(p.outlet.movieViewObject->rate());
    out.push_back(p.outlet.setPlaymodeMatrix->selectedCell()->tag());
    return out;
}

TEST_F(Controls, ANoteWithThreeSetUpPlayersReopensThemEqual) {
    const auto files = rows(12);
    std::vector<AMSoundController*> set;
    for (int k = 0; k < 3; ++k) {
        set.push_back(&openFolder(files));
        AMSoundController& p = *set.back();
        move(p, kFirstBandSlider + k, 3 + k);
        move(p, BetaHSlider, 10 - k);
        move(p, VolumeSlider, 1 + k);
        move(p, SpeedSlider, 40 + k);
        for (int i = 1; i < kPopups; ++i) p.popupOutlet(i)->clickItemAtIndex((i + k) % 3);
        p.outlet.SelectSound->clickItemAtIndex(k == 2 ? 2 : 0);
        // A play mode picked after the brain rhythm was switched on does not come back
        // (the restore switches the rhythm on last): picked before it here.
        p.outlet.setPlaymodeMatrix->clickCellAtRow(0, k == 2 ? 0 : 3 - k);
        if (k != 1) click(p, SpeedControl);
        if (k == 1) click(p, UseBSON);
        if (k == 2) click(p, VolumeControl);
        p.movieStop = 0;
    }
    const auto text = platform::writePlist(platform::PlistValue(platform::PlistValue::Dictionary{
        {"Xelo4Sound", platform::PlistValue(settings::encodeGroup(settings::soundPlayerGroup()))}}));
    std::vector<std::vector<double>> expected;
    for (AMSoundController* p : set) expected.push_back(restoredFields(*p));
    closeAllSoundPlayers();
    platform::RunLoop::main().advance(0.01);
    AMSoundController::sharedAMSoundController().initSoundNSStr();

    const auto parsed = platform::parsePlist(text);
    ASSERT_TRUE(parsed);
    putXelo4Sound(*parsed, 50115);
    Xelo4DrawDocument().SoundOpenFromFileAction();
    const auto players = openSoundPlayers();
    ASSERT_EQ(players.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        // The restore opens Gamma's row last; the set-up player had it opened by its move.
        const auto got = restoredFields(*players[k]);
        ASSERT_EQ(got.size(), expected[k].size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_DOUBLE_EQ(got[i], expected[k][i]) << "player " << k << " field " << i;
    }
}

}  // namespace
