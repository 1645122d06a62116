#include "tests/settings/settings_fixture.h"

#include "desktop/document/window_state.h"

#include <unistd.h>

#include <cstdlib>

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/output/globals.h"
#include "tests/support/test_output.h"

using settings::Group;
using settings::Kind;
using settings::Shape;

void SettingsTest::SetUp() {
    SetMIDI::setStartsEngine(false);
    // Front windows counted open, so their groups carry the stored values.
    OpenRoundBrain = OpenRoundRerizEreri = 1;
    OpenRawwaveSound = Open2DBarGraphSound = Open3DWaterFallBSSound = 1;
    captured().clear();
    settings::setTraceSink([](const std::string& t) { captured() += t; });
    folder = testFolder(std::string("settings-") +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);

    resetSettingsHooks();
    auto& h = settingsHooks();
    auto log = [this](std::string s) { calls.push_back(std::move(s)); };
    h.setsamplingF = [log](int m) { log("setsamplingF " + std::to_string(m)); };
    h.setDeviceConfigSelect = [log](int c) { log("setDeviceConfigSelect " + std::to_string(c)); };
    h.setDeviceSelect = [log](int t) { log("setDeviceSelect " + std::to_string(t)); };
    h.setonSerial = [log](int p, int s) { log("setonSerial" + std::to_string(p) + " " + std::to_string(s)); };
    h.setoffSerialOutX = [log](int s) {
        SerialOutX = 0;  // as the port pane's switch-off thread does
        log("setoffSerialOutX " + std::to_string(s));
    };
    h.setonSerialOutX = [log](int s) { log("setonSerialOutX " + std::to_string(s)); };
    h.initPresetPane = [log] { log("SetPreSet init"); };
    h.showPanelX = [log](int t) { log("showPanelX " + std::to_string(t)); };
    h.setCalendarDate = [log] { log("setCalendarDate"); };
    // The user agrees to a file's upload account unless a test says otherwise.
    h.agreeToInternetAccount = [log](const std::string& address, const std::string& user, bool password) {
        log("agree " + address + " " + user + (password ? " with password" : ""));
        return true;
    };

    setDeviceportsetupX = 1;
    setDeviceportsetupSaveX = 1;
    setOpenPortRecordingActionX = 0;
    setpeakMIDIportsetupX = 1;
    setpeakMIDIportsetupSaveX = 1;
    setrhythmMIDIportsetupX = 1;
    setrhythmMIDIportsetupSaveX = 1;
    openPort = openPort2 = openPort3 = openPort4 = 0;
    openPortZ = openPort2Z = openPort3Z = openPort4Z = openPort5Z = 0;
    openPort5 = 0;
}

std::string& SettingsTest::captured() {
    static std::string text;
    return text;
}

std::string SettingsTest::traces() {
    std::string out;
    out.swap(captured());
    return out;
}

std::string SettingsTest::difference(const Array& a, const Array& b) {
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) {
            auto show = [](const platform::PlistValue& v) {
                return v.string() ? "\"" + *v.string() + "\"" : "(no text)";
            };
            return "element " + std::to_string(i) + ": " + show(a[i]) + " / " + show(b[i]);
        }
    return "";
}

void SettingsTest::TearDown() {
    settings::setTraceSink(nullptr);
    resetSettingsHooks();
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(folder);
}

platform::PlistValue SettingsTest::document(const char* key, Array elements) {
    platform::PlistValue::Dictionary d;
    d.emplace(key, platform::PlistValue(std::move(elements)));
    return platform::PlistValue(std::move(d));
}

void SettingsTest::fill(const Group& g, int seed) {
    const int instances = g.shape == Shape::Single    ? 1
                          : g.shape == Shape::Records ? settings::kRecords - 1
                          : g.labelled                ? g.setups - 1
                                                      : g.setups;
    const int slots = g.shape == Shape::Records ? settings::kSlots : 1;
    for (size_t r = 1; r < g.rows.size(); ++r) {
        const auto& row = g.rows[r];
        for (int a = 0; a < instances; ++a)
            for (int b = 0; b < slots; ++b) {
                const int v = seed * 7 + static_cast<int>(r) * 3 + a * 5 + b;
                switch (row.kind) {
                    case Kind::Int:
                    case Kind::IntAsReal:
                    case Kind::ExactInt:
                        if (row.setI) row.setI(a, b, v);
                        break;
                    case Kind::ExactReal:
                        if (row.setF) row.setF(a, b, static_cast<float>(v) / 3.0f);
                        break;
                    case Kind::Real:
                        // Reals survive "%f" and srtToFloat to about seven digits: keep them small.
                        if (row.setF) row.setF(a, b, static_cast<float>(v % 16) + 0.5f);
                        break;
                    case Kind::Text:
                        if (row.setS) row.setS(a, b, "t" + std::to_string(v) + " %d%s");
                        break;
                    case Kind::Constant: break;
                }
            }
    }
}
