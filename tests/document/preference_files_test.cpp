#include <cstring>
#include <fstream>

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "tests/document/document_fixture.h"

namespace {

platform::PlistValue readPreference(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto v = platform::parsePlist(text);
    EXPECT_TRUE(v) << path;
    return v ? *v : platform::PlistValue();
}

void setPortTexts(const char* path, const char* menu, const char* serialPath, const char* serialMenu) {
    std::snprintf(AutoPortONfullpassName, kPortTextSize, "%s", path);
    std::snprintf(AutoPortONmenuName, kPortTextSize, "%s", menu);
    std::snprintf(AutoSerialPortONfullpassName, kPortTextSize, "%s", serialPath);
    std::snprintf(AutoSerialPortONmenuName, kPortTextSize, "%s", serialMenu);
}

}  // namespace

TEST_F(DocumentTest, AllPreferencesWithEverySwitchOffHasTwoKeys) {
    registerFakeGroups();
    for (const auto& g : settingsGroups()) *g.saveSwitch = 0;
    auto& shared = Xelo4DrawDocument::sharedXelo4DrawDocument();
    ASSERT_TRUE(shared.saveDataForAllPreference(kAllPreferencesFileName));
    auto d = readPreference(folder / "prefs" / kAllPreferencesFileName);
    EXPECT_EQ(d.dictionary()->size(), 2u);
    EXPECT_EQ(*d.find("Xelo5")->string(), "505");
    EXPECT_EQ(d.find("Xelo4data")->array()->size(), 107u);
}

TEST_F(DocumentTest, AllPreferencesNeverHoldFrontDisplaysChannelsOrGraphics) {
    registerFakeGroups();
    peakOpened = bandOpened = true;
    record(20);
    auto d = Xelo4DrawDocument::sharedXelo4DrawDocument().saveDicForAllPreference();
    EXPECT_EQ(d.dictionary()->size(), 2u + 24u);
    for (const char* key :
         {"XeloFrontDisplay", "XeloRerizEreriFrontDisplay", "Xelo4dataCH0", "Xelo4graphicsList"})
        EXPECT_FALSE(d.find(key)) << key;
    EXPECT_EQ(setPauseX, 0);
    EXPECT_EQ(startToSaveData, 0);
}

TEST_F(DocumentTest, PortAndAllPreferenceFilesHaveSeparateDefaultNames) {
    EXPECT_STRNE(kPortPreferenceFileName, kAllPreferencesFileName);
    auto& shared = Xelo4DrawDocument::sharedXelo4DrawDocument();
    ASSERT_TRUE(shared.saveDataForPortPreference(kPortPreferenceFileName, 1));
    ASSERT_TRUE(shared.saveDataForAllPreference(kAllPreferencesFileName));
    auto port = readPreference(folder / "prefs" / kPortPreferenceFileName);
    EXPECT_TRUE(port.find("XeloautoPortON"));
}

TEST_F(DocumentTest, PortPreferenceWithFlagZeroKeepsTextsButReadsNoPort) {
    setPortTexts("/dev/ttyUSB0", "usbserial-A1", "/dev/ttyS1", "serial-1");
    auto& shared = Xelo4DrawDocument::sharedXelo4DrawDocument();
    ASSERT_TRUE(shared.saveDataForPortPreference(kPortPreferenceFileName, 0));
    auto d = readPreference(folder / "prefs" / kPortPreferenceFileName);
    EXPECT_EQ(*d.find("Xelo5")->array()->at(0).string(), "505");
    EXPECT_EQ(*d.find("XeloautoPortON")->array()->at(0).string(), "0");
    EXPECT_EQ(*d.find("XeloautoPortONfullpassName")->array()->at(0).string(), "/dev/ttyUSB0");
    EXPECT_EQ(*d.find("XeloautoSerialPortONmenuName")->array()->at(0).string(), "serial-1");
    EXPECT_TRUE(d.find("Xelo4Device") == nullptr);  // no codec registered yet
    EXPECT_EQ(shared.openDataForPortPreference(kPortPreferenceFileName), 0);
    EXPECT_STREQ(AutoPortONfullpassName, "");
    EXPECT_STREQ(AutoSerialPortONfullpassName, "");
    EXPECT_STREQ(AutoPortONmenuName, "no port");
    EXPECT_STREQ(AutoSerialPortONmenuName, "no port");
}

TEST_F(DocumentTest, PortPreferenceWithFlagOneRestoresThePorts) {
    registerFakeGroups();
    setPortTexts("/dev/ttyUSB0", "usbserial-A1", "/dev/ttyS1", "serial-1");
    auto& shared = Xelo4DrawDocument::sharedXelo4DrawDocument();
    ASSERT_TRUE(shared.saveDataForPortPreference(kPortPreferenceFileName, 1));
    setPortTexts("", "", "", "");
    decoded.clear();
    EXPECT_EQ(shared.openDataForPortPreference(kPortPreferenceFileName), 1);
    EXPECT_STREQ(AutoPortONmenuName, "usbserial-A1");
    EXPECT_STREQ(AutoPortONfullpassName, "/dev/ttyUSB0");
    EXPECT_STREQ(bsdPathX, "/dev/ttyUSB0");
    EXPECT_EQ(setBxeloCFstr, "usbserial-A1");
    EXPECT_EQ(setOutPortstr, "serial-1");
    EXPECT_EQ(decoded, (std::vector<std::string>{"Xelo4Device"}));
    EXPECT_EQ(calls.back(), "setCalendarDate");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setRec:1"), calls.end());
}

TEST_F(DocumentTest, LongPortNamesAreCutOnReading) {
    std::string longName(3000, 'p');
    std::string text = "{ XeloautoPortON = (1); XeloautoPortONmenuName = (" + longName + "); }";
    std::ofstream(folder / "prefs" / "long.plist") << text;
    EXPECT_EQ(Xelo4DrawDocument::sharedXelo4DrawDocument().openDataForPortPreference("long.plist"), 1);
    EXPECT_EQ(std::strlen(AutoPortONmenuName), static_cast<size_t>(kPortTextSize - 1));
}

TEST_F(DocumentTest, MissingOrBrokenPortPreferenceGivesZero) {
    auto& shared = Xelo4DrawDocument::sharedXelo4DrawDocument();
    EXPECT_EQ(shared.openDataForPortPreference("absent.plist"), 0);
    std::ofstream(folder / "prefs" / "broken.plist") << "{ not ( a plist";
    EXPECT_EQ(shared.openDataForPortPreference("broken.plist"), 0);
    EXPECT_NE(log.text().find("no PortPreference file\n"), std::string::npos);
}

TEST_F(DocumentTest, AllPreferencesOfAnOlderVersionUseTheOlderOutputPortLayout) {
    registerFakeGroups();
    std::string text =
        "{ Xelo5 = 505; Xelo4data = (107, a, b, c, d, 4.7.0.0); Xelo4OutputPort = (89); Xelo4SLOutputPort = "
        "(61); "
        "Xelo4Device = (27); }";
    std::ofstream(folder / "prefs" / "old.plist") << text;
    Xelo4DrawDocument::sharedXelo4DrawDocument().openDataForAllPreference("old.plist");
    EXPECT_EQ(decoded,
              (std::vector<std::string>{"Xelo4Device", "Xelo4OutputPort(old)", "Xelo4SLOutputPort"}));
    decoded.clear();
    std::string newer = text;
    newer.replace(newer.find("4.7.0.0"), 7, "4.7.0.5");
    std::ofstream(folder / "prefs" / "new.plist") << newer;
    Xelo4DrawDocument::sharedXelo4DrawDocument().openDataForAllPreference("new.plist");
    EXPECT_EQ(decoded, (std::vector<std::string>{"Xelo4Device", "Xelo4OutputPort", "Xelo4SLOutputPort"}));
}

TEST_F(DocumentTest, AllPreferencesLoadOpensThePeakGeneratorAndEndsRecording) {
    registerFakeGroups();
    peakOpened = true;
    auto& shared = Xelo4DrawDocument::sharedXelo4DrawDocument();
    ASSERT_TRUE(shared.saveDataForAllPreference(kAllPreferencesFileName));
    peakOpened = false;
    ploopStart = 40;
    for (const auto& g : settingsGroups()) *g.loadSwitch = 0;
    setOpenPreferencesOnlyActionX = 1;
    decoded.clear();
    shared.openDataForAllPreference(kAllPreferencesFileName);
    EXPECT_TRUE(peakOpened);
    EXPECT_EQ(decoded.front(), "Xelo4brainPeakMIDI");  // the device groups follow their switches
    EXPECT_EQ(setOpenPreferencesOnlyActionX, 0);
    EXPECT_EQ(ploopStart, 0);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setRec:1"), calls.end());
}

TEST_F(DocumentTest, FailedPreferenceWriteIsReportedAndKeepsThePreviousFile) {
    auto& shared = Xelo4DrawDocument::sharedXelo4DrawDocument();
    ASSERT_TRUE(shared.saveDataForAllPreference("kept.plist"));
    std::ifstream in(folder / "prefs" / "kept.plist");
    std::string before((std::istreambuf_iterator<char>(in)), {});
    documentHooks().preferencesFolder = [this] { return (folder / "missing" / "folder").string(); };
    EXPECT_FALSE(shared.saveDataForAllPreference("kept.plist"));
    EXPECT_NE(log.text().find("Could not write the preference file"), std::string::npos);
    std::ifstream again(folder / "prefs" / "kept.plist");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
}
