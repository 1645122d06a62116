// Every group: its shape and element count, row 0, the labels, and a round trip through a
// document dictionary.
#include <set>

#include "tests/settings/settings_fixture.h"

using settings::Group;

namespace {

struct Expected {
    const char* key;
    int rows;
    int elements;
};

const Expected kExpected[] = {
    {"Xelo4Device", 27, 27},
    {"Xelo4Publish", 28, 336},
    {"Xelo4OutputPort", 89, 1068},
    {"Xelo4SLOutputPort", 61, 122},
    {"Xelo4brainPeakMIDI", 49, 6321},
    {"Xelo4brainRhythmeMIDI", 58, 7482},
    {"Xelo4Analyze", 21, 21},
    {"Xelo4Internet", 7, 7},
    {"Xelo4BS", 39, 2808},
    {"Xelo4SoundBS", 38, 2736},
    {"Xelo4SoundBSRows", 83, 830},
    {"Xelo4Display", 57, 57},
    {"Xelo4DisplayColor", 17, 17},
    {"XeloFrontDisplay", 7, 84},
    {"XeloRerizEreriFrontDisplay", 7, 84},
    {"EEGneurofeedbackWindow", 28, 28},
    {"Xelo4SoundSetup", 28, 28},
    {"Xelo4Sound", 43, 1666},
    {"Xelo4SoundRawDisplay", 12, 144},
    {"Xelo4SoundBarDisplay", 8, 96},
    {"XeloSoundQCDisplay", 11, 132},
};

const Group& groupOf(const char* key) {
    for (const Group* g : settings::allGroups())
        if (std::string_view(g->key) == key) return *g;
    throw std::runtime_error(key);
}

}  // namespace

TEST_F(SettingsTest, EveryGroupHasItsElementCountAndCountRow) {
    ASSERT_EQ(settings::allGroups().size(), std::size(kExpected));
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.key);
        const Group& g = groupOf(e.key);
        EXPECT_EQ(static_cast<int>(g.rows.size()), e.rows);
        Array a = encoded(g);
        ASSERT_EQ(static_cast<int>(a.size()), e.elements);
        for (int s = 0; s < g.setups; ++s) EXPECT_EQ(text(a, s), std::to_string(e.rows));
        EXPECT_FALSE(settings::encodeElement(g, e.rows, 0));
        EXPECT_FALSE(settings::encodeElement(g, -1, 0));
        EXPECT_FALSE(settings::encodeElement(g, 1, g.setups));
        for (const auto& element : a) EXPECT_TRUE(element.isString());
    }
}

TEST_F(SettingsTest, EveryGroupRoundTripsThroughADocument) {
    for (const Group* g : settings::allGroups()) {
        SCOPED_TRACE(g->key);
        fill(*g, 1);
        Array first = encoded(*g);
        fill(*g, 2);
        ASSERT_NE(difference(encoded(*g), first), "") << "the second state must differ";
        platform::PlistValue doc = document(g->key, first);
        // Through the text form too, as documents store it.
        auto parsed = platform::parsePlist(platform::writePlist(doc));
        ASSERT_TRUE(parsed);
        const auto result = settings::decodeGroup(*g, *parsed, kCurrentVersion);
        EXPECT_EQ(result.count, static_cast<int>(g->rows.size()));
        EXPECT_FALSE(result.truncated);
        EXPECT_EQ(difference(encoded(*g), first), "");
    }
}

TEST_F(SettingsTest, LabelledGroupsLabelEveryRowAndNeverReadTheLabel) {
    for (const Group* g :
         {&settings::peakMIDIGroup(), &settings::bandMIDIGroup(), &settings::brainStateGroup()}) {
        SCOPED_TRACE(g->key);
        fill(*g, 3);
        Array a = encoded(*g);
        const int labelElements = g->shape == settings::Shape::Records ? settings::kSlots : 1;
        std::set<std::string> labels;
        for (size_t r = 1; r < g->rows.size(); ++r) {
            const int row = static_cast<int>(r);
            for (int s = 0; s < labelElements; ++s) {
                std::string label = text(a, row * g->setups + s);
                EXPECT_EQ(label.back(), ':');
                labels.insert(label);
                a[static_cast<size_t>(row * g->setups + s)] = platform::PlistValue("-77.25");
            }
        }
        EXPECT_EQ(labels.size(), g->rows.size() - 1) << "one label a row";
        Array expected = encoded(*g);
        fill(*g, 4);
        settings::decodeGroup(*g, document(g->key, a), kCurrentVersion);
        EXPECT_EQ(difference(encoded(*g), expected), "");
    }
}
