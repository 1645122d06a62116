// The model's sources: the EEG model and the sound model step their own inputs and count
// into their own tables, never into the other's.
#include <algorithm>
#include <string>
#include <vector>

#include "desktop/brainstate/sound_states.h"
#include "tests/brainstate/fixture.h"

namespace {

class RecordingInput : public FakeInput {
  public:
    std::vector<int> typesRead, pairsRead;
    std::vector<std::string> requests;
    double magnitude(int type, int bin) override {
        typesRead.push_back(type);
        return FakeInput::magnitude(type, bin);
    }
    double coherence(int pair, double divisor, int bin) override {
        pairsRead.push_back(pair);
        return FakeInput::coherence(pair, divisor, bin);
    }
    void analyseSound(int in, int co) override {
        requests.push_back(std::to_string(in) + (co ? " complex" : " power"));
    }
};

constexpr float kUntouched = -7.0f;

void poison(BSCountTable& table) {
    for (auto& row : table)
        for (auto& slot : row)
            for (auto& rec : slot) rec.level = kUntouched;
}

// Rows of the table whose records were written.
std::vector<int> writtenRows(const BSCountTable& table) {
    std::vector<int> rows;
    for (int r = 0; r < kCountRows; ++r) {
        bool written = false;
        for (const auto& slot : table[r])
            for (const auto& rec : slot) written = written || rec.level != kUntouched;
        if (written) rows.push_back(r);
    }
    return rows;
}

class SourcesTest : public BrainStateTest {
  protected:
    void SetUp() override {
        BrainStateTest::SetUp();
        initbrainSWX();
        mSampleRateSound = 44100;
        fftpSound = 512;
        maxSoundBScount = 64;
        for (int row = 0; row < ssw::Rows; ++row) defaultSoundRow(row);
        for (BSCountTable* t : {&peakSWfftCount, &peakSWcoherenceCount, &peakSoundSWfftCount,
                                &peakSoundSWcoherenceCount})
            poison(*t);
    }
    void TearDown() override {
        for (BSCountTable* t : {&peakSoundSWfftCount, &peakSoundSWcoherenceCount})
            for (auto& row : *t)
                for (auto& slot : row)
                    for (auto& rec : slot) rec = BSCountRecord{};
        BrainStateTest::TearDown();
    }
    RecordingInput in;
};

}  // namespace

TEST_F(SourcesTest, EachModelStepsItsOwnSourcesIntoItsOwnTables) {
    struct Case {
        const char* name;
        const BrainStateSources& sources;
        int shapeC, oneBrain;
        std::vector<int> power, coherence;            // rows written in the model's tables
        std::vector<int> types, pairs;                // inputs read
        std::vector<std::string> requests;            // sound analysis asked for first
    };
    const Case cases[] = {
        {"EEG CH2", kEEGBrainStates, 3, 0, {1}, {}, {1}, {}, {}},
        {"EEG pair 1-2", kEEGBrainStates, 6, 0, {}, {4}, {}, {0}, {}},
        {"EEG one brain", kEEGBrainStates, 0, 1, {0, 1}, {4}, {0, 1}, {0}, {}},
        {"sound L", kSoundBrainStates, 2, 0, {0}, {}, {14}, {}, {"0 power"}},
        {"sound R", kSoundBrainStates, 3, 0, {1}, {}, {15}, {}, {"1 power"}},
        {"sound coherence", kSoundBrainStates, 6, 0, {}, {4}, {}, {kSoundPairType}, {"0 complex", "1 complex"}},
        {"sound L, R and coherence", kSoundBrainStates, 0, 1, {0, 1}, {4}, {14, 15}, {kSoundPairType},
         {"0 power", "1 power", "0 complex", "1 complex"}},
        // Sources the sound input does not have step nothing.
        {"sound CH3", kSoundBrainStates, 4, 0, {}, {}, {}, {}, {}},
        {"sound pair 3-4", kSoundBrainStates, 7, 0, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (BSCountTable* t : {&peakSWfftCount, &peakSWcoherenceCount, &peakSoundSWfftCount,
                                &peakSoundSWcoherenceCount})
            poison(*t);
        in = RecordingInput{};
        AM3DSpectrum m(c.sources);
        m.setInput(&in);
        m.getposition(c.oneBrain, 0, c.shapeC, 0, 1);

        const bool sound = &c.sources == &kSoundBrainStates;
        BSCountTable& ownPower = sound ? peakSoundSWfftCount : peakSWfftCount;
        BSCountTable& ownCoherence = sound ? peakSoundSWcoherenceCount : peakSWcoherenceCount;
        BSCountTable& otherPower = sound ? peakSWfftCount : peakSoundSWfftCount;
        BSCountTable& otherCoherence = sound ? peakSWcoherenceCount : peakSoundSWcoherenceCount;
        EXPECT_EQ(&m.powerCounts(), &ownPower);
        EXPECT_EQ(writtenRows(ownPower), c.power);
        EXPECT_EQ(writtenRows(ownCoherence), c.coherence);
        EXPECT_TRUE(writtenRows(otherPower).empty());
        EXPECT_TRUE(writtenRows(otherCoherence).empty());

        std::vector<int> types = in.typesRead, pairs = in.pairsRead;
        types.erase(std::unique(types.begin(), types.end()), types.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_EQ(in.requests, c.requests);
    }
}

TEST_F(SourcesTest, ASoundToneCountsItsStateInTheSoundTable) {
    // 44100 Hz at 512 points: 86.1 Hz a counted band, so bin 10 is 861 Hz, inside BS4
    // (800..2000 Hz) of the default sound rows, at a level inside their power window.
    in.mag = [](int type, int bin) { return type == 14 && bin == 10 ? 10.0 : 0.0; };
    AM3DSpectrum m(kSoundBrainStates);
    m.setInput(&in);
    for (int step = 0; step < 5; ++step) m.getposition(0, 0, 2, 0, 1);
    EXPECT_EQ(peakSoundSWfftCount[0][4][0].level, 5.0f);  // raw: one row a step
    EXPECT_EQ(peakSoundSWfftCount[0][4][0].band, 10);
    EXPECT_NEAR(peakSoundSWfftCount[0][4][0].hz, 861.3f, 0.1f);
    for (int state = 1; state <= 8; ++state) {
        if (state == 4) continue;
        EXPECT_EQ(peakSoundSWfftCount[0][state][0].level, 0.0f) << state;
    }
    EXPECT_EQ(m.histories[0][0][10], 10.0);
}

TEST_F(SourcesTest, ClearingTheSoundModelLeavesTheEEGState) {
    displayGainX[0] = 3.0f;
    PeakfftPowerFV[0][5][0].value = 2.0f;
    timeRec[3] = 9;
    AM3DSpectrum sound(kSoundBrainStates);
    sound.initPosition();
    EXPECT_EQ(displayGainX[0].load(), 3.0f);
    EXPECT_EQ(PeakfftPowerFV[0][5][0].value.load(), 2.0f);
    EXPECT_EQ(timeRec[3], 9);
    EXPECT_EQ(peakSWfftCount[0][0][0].level, kUntouched);
    EXPECT_EQ(peakSoundSWfftCount[0][0][0].level, 0.0f);

    poison(peakSoundSWcoherenceCount);
    AM3DSpectrum eeg(kEEGBrainStates);
    eeg.initPosition();
    EXPECT_EQ(displayGainX[0].load(), 1.0f);
    EXPECT_EQ(timeRec[3], 0);
    EXPECT_EQ(peakSWfftCount[0][0][0].level, 0.0f);
    EXPECT_TRUE(writtenRows(peakSoundSWcoherenceCount).empty());
}
