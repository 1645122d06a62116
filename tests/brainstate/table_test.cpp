// The brain-state table defaults, the epoch table and the normalisation.
#include "platform/foundation/log.h"
#include "tests/brainstate/fixture.h"

using TableTest = BrainStateTest;

TEST_F(TableTest, DefaultsWordByWord) {
    platform::LogCapture log;
    initbrainSWX();
    EXPECT_EQ(log.text(), "initbrainSWX\n");

    const float fLow[8] = {0.29f, 1.957f, 5.0f, 8.333f, 12.246f, 15.87f, 20.072f, 31.0f};
    const float fHigh[8] = {1.667f, 4.855f, 8.261f, 12.101f, 15.652f, 19.928f, 30.0f, 50.0f};
    for (int row = 0; row < 10; ++row) {
        const bool pair = row >= 4;
        const auto& w = brainSWX[row];
        EXPECT_EQ(w[bsw::TargetBrainCHX].i(), 0);
        EXPECT_EQ(w[bsw::BrainSWCHX].i(), 0);
        for (int k = 0; k < 8; ++k) {
            SCOPED_TRACE(testing::Message() << "row " << row << " BS" << k + 1);
            EXPECT_EQ(w[bsw::BrainSWModeX + k].i(), 0);
            EXPECT_EQ(w[bsw::BrainSWdisplayMode + k].i(), 0);
            EXPECT_EQ(w[bsw::BrainSWCMode + k].i(), 0);
            EXPECT_EQ(w[bsw::PLX + k].f(), pair ? 8.6486f : 2.52f);
            EXPECT_EQ(w[bsw::PHX + k].f(), pair ? 10.0f : 15.05f);
            EXPECT_EQ(w[bsw::FLX + k].f(), pair && k == 6 ? 20.0f : fLow[k]);
            EXPECT_EQ(w[bsw::FHX + k].f(), fHigh[k]);
            EXPECT_EQ(w[bsw::FTLX + k].f(), 0.0f);
            EXPECT_EQ(w[bsw::TLX + k].f(), 0.0f);
            EXPECT_EQ(w[bsw::FTHX + k].f(), 0.0f);
            EXPECT_EQ(w[bsw::THX + k].f(), 0.0f);
            EXPECT_EQ(WarningValueBS[row][k], 32.0f);
        }
    }
}

TEST_F(TableTest, DefaultsKeepActionAndEpochCodesAndTheInspectorWords) {
    platform::LogCapture log;
    for (int row = 0; row < 10; ++row) {
        brainSWX[row][bsw::TargetBrainCHX].setI(row);
        brainSWX[row][bsw::BrainSWCHX].setI(3);
        for (int k = 0; k < 8; ++k) {
            brainSWX[row][bsw::BrainSWModeX + k].setI(7 + k);
            brainSWX[row][bsw::BrainSWCMode + k].setI(k);
            brainSWX[row][bsw::BrainSWdisplayMode + k].setI(2);
            brainSWX[row][bsw::FLX + k].setF(99.0f);
            brainSWX[row][bsw::THX + k].setF(5.0f);
            WarningValueBS[row][k] = 1.0f;
        }
    }
    initbrainSWX();
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(brainSWX[row][bsw::TargetBrainCHX].i(), row);
        EXPECT_EQ(brainSWX[row][bsw::BrainSWCHX].i(), 3);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(brainSWX[row][bsw::BrainSWModeX + k].i(), 7 + k);
            EXPECT_EQ(brainSWX[row][bsw::BrainSWCMode + k].i(), k);
            EXPECT_EQ(brainSWX[row][bsw::BrainSWdisplayMode + k].i(), 0);
            EXPECT_NE(brainSWX[row][bsw::FLX + k].f(), 99.0f);
            EXPECT_EQ(brainSWX[row][bsw::THX + k].f(), 0.0f);
            EXPECT_EQ(WarningValueBS[row][k], 32.0f);
        }
    }
}

TEST_F(TableTest, EpochTable) {
    const int rows[] = {64, 60, 56, 48, 40, 32, 24, 16, 8, 4, 2, 1};
    for (int code = 0; code < 12; ++code) {
        brainSWX[3][bsw::BrainSWCMode + 5].setI(code);
        EXPECT_EQ(model->retrunBrainSWCmode(3, 5), rows[code]) << "code " << code;
    }
    for (int code : {12, 100, -1, -2147483647}) {
        brainSWX[3][bsw::BrainSWCMode + 5].setI(code);
        EXPECT_EQ(model->retrunBrainSWCmode(3, 5), 64) << "code " << code;
    }
    // Indexes from outside never reach past the table.
    EXPECT_EQ(model->retrunBrainSWCmode(10, 0), 64);
    EXPECT_EQ(model->retrunBrainSWCmode(-1, 0), 64);
    EXPECT_EQ(model->retrunBrainSWCmode(0, 8), 64);
}

TEST_F(TableTest, Normalisation) {
    EXPECT_EQ(AM3DSpectrum::TotalCountNormalize(1, 16, 32), 32.0f);
    EXPECT_EQ(AM3DSpectrum::TotalCountNormalize(0, 16, 32), 16.0f);
    EXPECT_EQ(AM3DSpectrum::TotalCountNormalize(1, 1, 1), 64.0f);
    EXPECT_EQ(AM3DSpectrum::TotalCountNormalize(1, 60, 60), 64.0f);
    EXPECT_EQ(AM3DSpectrum::TotalCountNormalize(2, 16, 32), 0.0f);
    EXPECT_EQ(AM3DSpectrum::TotalCountNormalize(-1, 16, 32), 0.0f);
    EXPECT_EQ(AM3DSpectrum::TotalCountNormalize(1, 5, 0), 0.0f);
}

TEST_F(TableTest, LevelReaderChecksItsIndexes) {
    peakSWfftCount[2][4][0].level = 12.0f;
    peakSWcoherenceCount[7][0][0].level = 3.0f;
    EXPECT_EQ(brainStateLevel(2, 4), 12.0f);
    EXPECT_EQ(brainStateLevel(7, 0), 3.0f);
    EXPECT_EQ(brainStateLevel(10, 4), 0.0f);
    EXPECT_EQ(brainStateLevel(-1, 4), 0.0f);
    EXPECT_EQ(brainStateLevel(2, 9), 0.0f);
    EXPECT_EQ(brainStateLevel(2, -1), 0.0f);
}
