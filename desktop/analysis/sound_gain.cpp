#include "desktop/analysis/sound_gain.h"

#include <atomic>
#include <iterator>

namespace {

// clang-format off
constexpr SoundGainStep kMainSteps[] = {
    {400, "X 4000", 0.05f}, {200, "X 2000", 0.1f}, {100, "X 1000", 0.2f}, {50, "X 500", 0.4f},
    {20, "X 200", 1},       {10, "X 100", 2},      {5, "X 50", 4},        {2, "X 20", 10},
    {1, "X 10", 20},        {0.5, "X 5", 40},      {0.2, "X 2", 100},     {0.1, "X 1", 200},
    {0.05, "X 0.5", 400},   {0.02, "X 0.2", 1000}, {0.01, "X 0.1", 2000}};
constexpr SoundGainStep kInstanceSteps[] = {
    {100, "X 1000", 0.2f}, {50, "X 500", 0.4f}, {20, "X 200", 1},     {10, "X 100", 2},
    {5, "X 50", 4},        {2, "X 20", 10},     {1, "X 10", 20},      {0.5, "X 5", 40},
    {0.2, "X 2", 100},     {0.1, "X 1", 200},   {0.05, "X 0.5", 400}, {0.02, "X 0.2", 1000},
    {0.01, "X 0.1", 2000}};
// clang-format on
static_assert(std::size(kMainSteps) == 15);
static_assert(std::size(kInstanceSteps) == 13);

// The instance's table is the main one without its first two rows.
constexpr bool sameTail() {
    for (std::size_t i = 0; i < std::size(kInstanceSteps); ++i)
        if (kInstanceSteps[i].gain != kMainSteps[i + 2].gain || kInstanceSteps[i].power != kMainSteps[i + 2].power)
            return false;
    return true;
}
static_assert(sameTail());

const SoundGainTable kMain{kMainSteps};
const SoundGainTable kInstance{kInstanceSteps};
std::atomic<const SoundGainTable*> current{&kMain};

}  // namespace

const SoundGainTable& mainSoundGainTable() { return kMain; }
const SoundGainTable& instanceSoundGainTable() { return kInstance; }

const SoundGainTable& soundGainTable() { return *current.load(std::memory_order_acquire); }
void setSoundGainTable(const SoundGainTable* table) {
    current.store(table ? table : &kMain, std::memory_order_release);
}

int soundGainStepCount() { return static_cast<int>(soundGainTable().steps.size()); }
bool validSoundGainStep(int step) { return step >= 0 && step < soundGainStepCount(); }
double soundGainOfStep(int step) {
    const auto steps = soundGainTable().steps;
    return step >= 0 && step < static_cast<int>(steps.size()) ? steps[static_cast<std::size_t>(step)].gain : 1.0;
}
