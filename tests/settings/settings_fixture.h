#pragma once
// Program state for settings-group tests: a private preferences folder (the credential
// file), recording hooks for the after-steps, the port-section and MIDI switches, and
// helpers that wrap a group's array in a document dictionary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/settings/groups.h"
#include "desktop/settings/hooks.h"
#include "platform/foundation/plist.h"

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    using Array = platform::PlistValue::Array;
    static platform::PlistValue document(const char* key, Array elements);
    static Array encoded(const settings::Group& g) { return settings::encodeGroup(g); }
    static std::string text(const Array& a, int index) { return *a.at(static_cast<size_t>(index)).string(); }
    // Every row setter of the group given a value from (row, instance, slot, seed), so two
    // seeds give every stored value two different states.
    static void fill(const settings::Group& g, int seed);

    // The first element where two arrays differ ("" when they are equal).
    static std::string difference(const Array& a, const Array& b);
    // Trace lines printed since the test began (or since the last call).
    std::string traces();
    static std::string& captured();

    std::filesystem::path folder;
    std::vector<std::string> calls;  // after-step calls in order
};

constexpr int kCurrentVersion = 50115;
