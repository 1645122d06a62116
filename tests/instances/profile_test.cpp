// The four profiles, field by field, and what keeps programs side by side apart: no two
// builds share a name, a title suffix, a file or a folder.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/registry.h"
#include "desktop/instances/profile.h"
#include "platform/script/applescript.h"
#include "tests/instances/edition_scope.h"

using instances::Build;
using instances::InstanceProfile;
using instances::profileOf;

namespace {

struct Expected {
    Build build;
    char letter;
    const char* program;
    const char* name;
    const char* suffix;
    const char* first;
    const char* other;
    const char* backupExtension;
    const char* prefs;
    const char* savedState;
    const char* presetNib;
    const char* version;
    int runFlag;
    instances::MonitorWindowOrigins origins;
    const char* notes;
};

const Expected kExpected[] = {
    {Build::xelo, '\0', "xelo", "Xelo", "", "%@ : 1", "%@ : %d", "xelo", "com.tandor.Xelo.prefs.plist",
     "com.tandor.Xelo.savedState", "SetPreSet", "5.1.1.5", -1, {3, 3, 3, false}, "~/Documents"},
    {Build::xelosoundA, 'A', "xelosoundA", "XelosoundA", " : A", "%@ : A : 1", "%@ : A : %d", "xesa",
     "com.tandor.XelosoundA.prefs.plist", "com.tandor.XelosoundA.savedState", "SetPreSetA", "5.0.7.3", 0,
     {646, 646, 646, false}, "~/Documents/XelosoundA"},
    {Build::xelosoundB, 'B', "xelosoundB", "XelosoundB", " : B", "%@ : B : 1", "%@ : B : %d", "xesb",
     "com.tandor.XelosoundB.prefs.plist", "com.tandor.XelosoundB.savedState", "SetPreSetB", "5.0.7.3", 1,
     {1284, 1284, 646, false}, "~/Documents/XelosoundB"},
    {Build::xelosoundC, 'C', "xelosoundC", "XelosoundC", " : C", "%@ : C : 1", "%@ : C : %d", "xesc",
     "com.tandor.XelosoundC.prefs.plist", "com.tandor.XelosoundC.savedState", "SetPreSetC", "5.0.7.3", 2,
     {1920, 1284, 646, true}, "~/Documents/XelosoundC"},
};

}  // namespace

TEST(Profile, EveryFieldOfTheFourBuilds) {
    for (const Expected& e : kExpected) {
        const InstanceProfile& p = profileOf(e.build);
        SCOPED_TRACE(e.name);
        EXPECT_EQ(p.build, e.build);
        EXPECT_EQ(p.instanceLetter, e.letter);
        EXPECT_EQ(p.isInstance(), e.letter != '\0');
        EXPECT_EQ(p.programName, e.program);
        EXPECT_EQ(p.applicationName, e.name);
        EXPECT_EQ(p.titleSuffix, e.suffix);
        EXPECT_EQ(p.numberedTitleFirst, e.first);
        EXPECT_EQ(p.numberedTitleOther, e.other);
        for (int ch = 0; ch < 5; ++ch)
            EXPECT_EQ(p.backupFiles[ch], "/Users/Shared/XeloBackups/CH" + std::to_string(ch) + "DATA." +
                                             e.backupExtension);
        EXPECT_EQ(p.portPreferenceFile, e.prefs);
        EXPECT_EQ(p.savedStateFolder, e.savedState);
        EXPECT_EQ(p.presetNib, e.presetNib);
        EXPECT_EQ(p.versionText, e.version);
        EXPECT_EQ(p.ownRunFlag, e.runFlag);
        EXPECT_EQ(p.monitorWindowOrigins.over1920, e.origins.over1920);
        EXPECT_EQ(p.monitorWindowOrigins.over1680, e.origins.over1680);
        EXPECT_EQ(p.monitorWindowOrigins.otherwise, e.origins.otherwise);
        EXPECT_EQ(p.monitorWindowOrigins.logged, e.origins.logged);
        EXPECT_EQ(p.notesFolder, e.notes);
    }
}

TEST(Profile, NoTwoBuildsShareANameAFileOrAFolder) {
    std::set<std::string_view> names, programs, suffixes, prefs, states, nibs, notes, backups;
    for (const InstanceProfile& p : instances::kProfiles) {
        EXPECT_TRUE(names.insert(p.applicationName).second) << p.applicationName;
        EXPECT_TRUE(programs.insert(p.programName).second) << p.programName;
        EXPECT_TRUE(suffixes.insert(p.titleSuffix).second) << p.titleSuffix;
        EXPECT_TRUE(prefs.insert(p.portPreferenceFile).second) << p.portPreferenceFile;
        EXPECT_TRUE(states.insert(p.savedStateFolder).second) << p.savedStateFolder;
        EXPECT_TRUE(nibs.insert(p.presetNib).second) << p.presetNib;
        EXPECT_TRUE(notes.insert(p.notesFolder).second) << p.notesFolder;
        for (std::string_view file : p.backupFiles) EXPECT_TRUE(backups.insert(file).second) << file;
    }
}

TEST(Profile, TitlesOfSingleAndNumberedWindows) {
    const InstanceProfile& c = profileOf(Build::xelosoundC);
    const InstanceProfile& main = profileOf(Build::xelo);
    EXPECT_EQ(instances::ownTitle("Sound Setup Window", c), "Sound Setup Window : C");
    EXPECT_EQ(instances::ownTitle("Sound Setup Window", main), "Sound Setup Window");
    struct Case {
        const InstanceProfile& profile;
        const char* kind;
        int number;
        const char* title;
    } cases[] = {
        {c, "RerizEreri BarGraph Window", 1, "RerizEreri BarGraph Window : C : 1"},
        {c, "RerizEreri WaterFall Window", 2, "RerizEreri WaterFall Window : C : 2"},
        {c, "RerizEreri Rawwave Window", 11, "RerizEreri Rawwave Window : C : 11"},
        {profileOf(Build::xelosoundA), "Quartz Composer RerizEreri Graph Window", 2,
         "Quartz Composer RerizEreri Graph Window : A : 2"},
        {main, "RerizEreri WaterFall Window", 1, "RerizEreri WaterFall Window : 1"},
        {main, "RerizEreri WaterFall Window", 10, "RerizEreri WaterFall Window : 10"},
    };
    for (const Case& k : cases) EXPECT_EQ(instances::numberedTitle(k.kind, k.number, k.profile), k.title);
    EXPECT_EQ(instances::savedStateMacPath(c), "~/Library/Saved Application State/com.tandor.XelosoundC.savedState/");
}

TEST(Profile, ChoosingAnEditionSetsTheNamesAndTheVersionAndTheMainOnePutsThemBack) {
    {
        EditionScope scope(Build::xelosoundB);
        EXPECT_EQ(instances::currentProfile().build, Build::xelosoundB);
        EXPECT_EQ(platform::selfApplicationName(), "XelosoundB");
        EXPECT_EQ(XeloversionTextStr, "5.0.7.3");
        EXPECT_EQ(platform::tellSelf("activate"), "tell application \"XelosoundB\"\nactivate\nend tell");
        EXPECT_EQ(platform::tellSelf("try\nQuit\nend try", 2),
                  "tell application  \"XelosoundB\"\ntry\nQuit\nend try\nend tell");
        EXPECT_EQ(portPreferenceFileName(), "com.tandor.XelosoundB.prefs.plist");
        EXPECT_EQ(allPreferencesFileName(), "com.tandor.XelosoundB.allprefs.plist");
        EXPECT_EQ(DocumentRegistry::documentsMacPath(), "~/Documents/XelosoundB");
    }
    EXPECT_EQ(portPreferenceFileName(), kPortPreferenceFileName);
    EXPECT_EQ(allPreferencesFileName(), kAllPreferencesFileName);
    EXPECT_EQ(DocumentRegistry::documentsMacPath(), "~/Documents");
    EXPECT_EQ(instances::currentProfile().build, Build::xelo);
    EXPECT_EQ(platform::selfApplicationName(), "Xelo");
    EXPECT_EQ(XeloversionTextStr, "5.1.1.5");
}
