// The sound waterfall's level labels by build: the linear millivolt values take one decimal
// in an instance and two in the main build, both divided by ten times the build's gain; the
// logarithmic labels follow the build's table; a step the table lacks shows the plain value
// (linear) or nothing (logarithmic).
#include <gtest/gtest.h>

#include <string>

#include "desktop/analysis/globals.h"
#include "desktop/sound-waterfall/scene_rules_sound.h"
#include "tests/instances/edition_scope.h"

using instances::Build;

namespace {

struct LabelCase {
    Build build;
    int gainStep;
    int source;
    int line;  // 0 bottom, 1 middle, 2 top
    int degree;
    int logScale;
    const char* text;  // nullptr: no label
};

// clang-format off
constexpr LabelCase kLabels[] = {
    // Linear, gain 10: 0, 100 and 200 over 100.
    {Build::xelosoundC, 3, 0, 0, 0, 0, "0.0 m V"},   {Build::xelosoundC, 3, 0, 1, 0, 0, "1.0 m V"},
    {Build::xelosoundC, 3, 1, 2, 0, 0, "2.0 m V"},   {Build::xelosoundA, 3, 0, 2, 0, 0, "2.0 m V"},
    {Build::xelosoundC, 0, 0, 2, 0, 0, "0.2 m V"},   {Build::xelosoundC, 12, 0, 1, 0, 0, "1000.0 m V"},
    // Logarithmic bottom line, every step of the instance's table.
    {Build::xelosoundC, 0, 0, 0, 0, 1, "0.00001 m V"}, {Build::xelosoundC, 1, 0, 0, 0, 1, "0.00002 m V"},
    {Build::xelosoundC, 2, 0, 0, 0, 1, "0.00005 m V"}, {Build::xelosoundC, 3, 0, 0, 0, 1, "0.0001 m V"},
    {Build::xelosoundC, 4, 0, 0, 0, 1, "0.0002 m V"},  {Build::xelosoundC, 5, 0, 0, 0, 1, "0.0005 m V"},
    {Build::xelosoundC, 6, 0, 0, 0, 1, "0.001 m V"},   {Build::xelosoundC, 7, 0, 0, 0, 1, "0.002 m V"},
    {Build::xelosoundC, 8, 0, 0, 0, 1, "0.005 m V"},   {Build::xelosoundC, 9, 0, 0, 0, 1, "0.01 m V"},
    {Build::xelosoundC, 10, 0, 0, 0, 1, "0.02 m V"},   {Build::xelosoundC, 11, 0, 0, 0, 1, "0.05 m V"},
    {Build::xelosoundC, 12, 0, 0, 0, 1, "0.1 m V"},
    // Middle and top lines: 100 and 10,000 times the bottom.
    {Build::xelosoundC, 0, 0, 1, 0, 1, "0.001 m V"},   {Build::xelosoundC, 0, 1, 2, 0, 1, "0.1 m V"},
    {Build::xelosoundC, 12, 0, 1, 0, 1, "10 m V"},     {Build::xelosoundC, 12, 1, 2, 0, 1, "1000 m V"},
    // A main-build step the instance lacks: the value itself, or no label.
    {Build::xelosoundC, 13, 0, 1, 0, 0, "100.0 m V"},  {Build::xelosoundC, 14, 0, 2, 0, 0, "200.0 m V"},
    {Build::xelosoundC, 13, 0, 0, 0, 1, nullptr},      {Build::xelosoundC, 14, 0, 2, 0, 1, nullptr},
    {Build::xelosoundC, -1, 0, 1, 0, 1, nullptr},
    // Degrees, whatever the step; other sources and scales write nothing.
    {Build::xelosoundC, 0, 0, 0, 1, 0, "90 degree"},   {Build::xelosoundC, 14, 0, 1, 1, 1, "60 degree"},
    {Build::xelosoundC, 6, 0, 2, 1, 0, "0 degree"},    {Build::xelosoundC, 6, 2, 1, 0, 0, nullptr},
    {Build::xelosoundC, 6, 0, 1, 0, 2, nullptr},       {Build::xelosoundC, 6, 0, 3, 0, 0, nullptr},
    // The main build: two decimals and its fifteen steps.
    {Build::xelo, 3, 0, 1, 0, 0, "0.20 m V"},          {Build::xelo, 5, 0, 2, 0, 0, "2.00 m V"},
    {Build::xelo, 14, 1, 2, 0, 0, "2000.00 m V"},      {Build::xelo, 0, 0, 0, 0, 1, "0.0000025 m V"},
    {Build::xelo, 1, 0, 0, 0, 1, "0.000005 m V"},      {Build::xelo, 13, 0, 0, 0, 1, "0.05 m V"},
    {Build::xelo, 15, 0, 1, 0, 0, "100.00 m V"},       {Build::xelo, 15, 0, 1, 0, 1, nullptr},
};
// clang-format on

std::string label(const LabelCase& c) {
    char text[48];
    return soundscene::powerNumberText(c.source, c.line, c.degree, c.logScale, text, sizeof text) ? text
                                                                                                 : "<none>";
}

}  // namespace

TEST(InstanceSoundLevelLabels, FollowTheBuildsGainTableAndDecimals) {
    const int kept = setGain1NumberSound;
    for (const LabelCase& c : kLabels) {
        SCOPED_TRACE(std::string(instances::profileOf(c.build).applicationName) + " step " +
                     std::to_string(c.gainStep) + " source " + std::to_string(c.source) + " line " +
                     std::to_string(c.line) + " degree " + std::to_string(c.degree) + " log " +
                     std::to_string(c.logScale));
        EditionScope edition(c.build);
        setGain1NumberSound = c.gainStep;
        EXPECT_EQ(label(c), c.text ? c.text : "<none>");
    }
    setGain1NumberSound = kept;
}
