// Defaults of the brain-state table.
#include "desktop/brainstate/globals.h"
#include "platform/foundation/log.h"

namespace {

// BS1..BS8 on channel rows; pair rows differ only in the BS7 low limit (20.0).
constexpr BrainStateDefaultTable kDefaultStates = {
    {
        {0.29f, 1.667f},
        {1.957f, 4.855f},
        {5.0f, 8.261f},
        {8.333f, 12.101f},
        {12.246f, 15.652f},
        {15.87f, 19.928f},
        {20.072f, 30.0f},
        {31.0f, 50.0f},
    },
    20.0f,
};
const BrainStateDefaultTable* chosenDefaults = &kDefaultStates;
constexpr float kChannelAmpLow = 2.52f, kChannelAmpHigh = 15.05f;  // microvolts
constexpr float kPairAmpLow = 8.6486f, kPairAmpHigh = 10.0f;       // coherence scale 0..10
constexpr float kDefaultWarning = 32.0f;

}  // namespace

const BrainStateDefaultTable& brainStateDefaultTable() { return *chosenDefaults; }
void setBrainStateDefaultTable(const BrainStateDefaultTable* table) {
    chosenDefaults = table ? table : &kDefaultStates;
}

BrainStateLimits brainStateDefaultLimits(int row, int k) {
    const bool pair = row >= 4;
    const BrainStateDefaultTable::Band& d = chosenDefaults->states[k >= 0 && k < bsw::States ? k : 0];
    return {pair ? kPairAmpLow : kChannelAmpLow, pair ? kPairAmpHigh : kChannelAmpHigh, d.freqLow,
            d.freqHigh};
}

void initbrainSWX() {
    platform::logText("initbrainSWX\n");
    const BrainStateDefaultTable& table = *chosenDefaults;
    for (int row = 0; row < bsw::Rows; ++row) {
        const bool pair = row >= 4;
        auto& w = brainSWX[row];
        for (int k = 0; k < bsw::States; ++k) {
            w[bsw::PLX + k].setF(pair ? kPairAmpLow : kChannelAmpLow);
            w[bsw::PHX + k].setF(pair ? kPairAmpHigh : kChannelAmpHigh);
            w[bsw::FLX + k].setF(pair && k == 6 ? table.pairBS7Low : table.states[k].freqLow);
            w[bsw::FHX + k].setF(table.states[k].freqHigh);
            w[bsw::FTLX + k].setF(0.0f);
            w[bsw::TLX + k].setF(0.0f);
            w[bsw::FTHX + k].setF(0.0f);
            w[bsw::THX + k].setF(0.0f);
        }
    }
    for (int row = 0; row < bsw::Rows; ++row)
        for (int k = 0; k < bsw::States; ++k) {
            brainSWX[row][bsw::BrainSWdisplayMode + k].setI(0);
            WarningValueBS[row][k] = kDefaultWarning;
        }
}
