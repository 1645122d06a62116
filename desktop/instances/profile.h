#pragma once
// The instance profile: the constants that set one build of the desktop program apart from
// the others running beside it (the main program Xelo and the sound instances XelosoundA,
// B and C). Each process scripts itself, titles its windows and names its files by its own
// profile, so that two programs never address, overwrite or write-protect each other's.
//
// The four records live in one table; the program entry picks one with setCurrentProfile()
// before the launch, and every reader asks currentProfile(). Standard library only.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace instances {

enum class Build { xelo, xelosoundA, xelosoundB, xelosoundC };
inline constexpr std::size_t kBuilds = 4;

// Where the sound monitor control window starts, by the main screen's width, and whether
// the choice is logged ("up 1920", "up 1680").
struct MonitorWindowOrigins {
    int over1920;
    int over1680;
    int otherwise;
    bool logged;
};

struct InstanceProfile {
    Build build;
    char instanceLetter;               // '\0' for the main build
    std::string_view programName;      // the executable ("xelo", "xelosoundC")
    std::string_view applicationName;  // the name it scripts itself under
    std::string_view titleSuffix;      // appended to its own single windows' titles
    // The numbered sound windows' titles: window 1, window n ("%@" is the kind's title).
    std::string_view numberedTitleFirst;
    std::string_view numberedTitleOther;
    // The five channel backup files of the backup commands (channels 0..4).
    std::array<std::string_view, 5> backupFiles;
    std::string_view portPreferenceFile;  // inside the preferences folder
    // Inside "~/Library/Saved Application State"; the launch write-protects it.
    std::string_view savedStateFolder;
    std::string_view presetNib;    // the Preferences window's preference-file pane
    std::string_view versionText;  // initial XeloversionTextStr
    // The index (0 = A .. 2 = C) of the run flag the build's own quit commands test and
    // clear; -1 for the main build, which tests all three.
    int ownRunFlag;
    MonitorWindowOrigins monitorWindowOrigins;
    // Where a brain note that a script saves without a folder lands (a Mac path): programs
    // saving "Untitled" side by side never overwrite each other's note.
    std::string_view notesFolder;

    bool isInstance() const { return instanceLetter != '\0'; }
};

// clang-format off
inline constexpr std::array<InstanceProfile, kBuilds> kProfiles = {{
    {Build::xelo, '\0', "xelo", "Xelo", "", "%@ : 1", "%@ : %d",
     {"/Users/Shared/XeloBackups/CH0DATA.xelo", "/Users/Shared/XeloBackups/CH1DATA.xelo",
      "/Users/Shared/XeloBackups/CH2DATA.xelo", "/Users/Shared/XeloBackups/CH3DATA.xelo",
      "/Users/Shared/XeloBackups/CH4DATA.xelo"},
     "com.tandor.Xelo.prefs.plist", "com.tandor.Xelo.savedState", "SetPreSet", "5.1.1.5", -1,
     {3, 3, 3, false}, "~/Documents"},
    {Build::xelosoundA, 'A', "xelosoundA", "XelosoundA", " : A", "%@ : A : 1", "%@ : A : %d",
     {"/Users/Shared/XeloBackups/CH0DATA.xesa", "/Users/Shared/XeloBackups/CH1DATA.xesa",
      "/Users/Shared/XeloBackups/CH2DATA.xesa", "/Users/Shared/XeloBackups/CH3DATA.xesa",
      "/Users/Shared/XeloBackups/CH4DATA.xesa"},
     "com.tandor.XelosoundA.prefs.plist", "com.tandor.XelosoundA.savedState", "SetPreSetA", "5.0.7.3", 0,
     {646, 646, 646, false}, "~/Documents/XelosoundA"},
    {Build::xelosoundB, 'B', "xelosoundB", "XelosoundB", " : B", "%@ : B : 1", "%@ : B : %d",
     {"/Users/Shared/XeloBackups/CH0DATA.xesb", "/Users/Shared/XeloBackups/CH1DATA.xesb",
      "/Users/Shared/XeloBackups/CH2DATA.xesb", "/Users/Shared/XeloBackups/CH3DATA.xesb",
      "/Users/Shared/XeloBackups/CH4DATA.xesb"},
     "com.tandor.XelosoundB.prefs.plist", "com.tandor.XelosoundB.savedState", "SetPreSetB", "5.0.7.3", 1,
     {1284, 1284, 646, false}, "~/Documents/XelosoundB"},
    {Build::xelosoundC, 'C', "xelosoundC", "XelosoundC", " : C", "%@ : C : 1", "%@ : C : %d",
     {"/Users/Shared/XeloBackups/CH0DATA.xesc", "/Users/Shared/XeloBackups/CH1DATA.xesc",
      "/Users/Shared/XeloBackups/CH2DATA.xesc", "/Users/Shared/XeloBackups/CH3DATA.xesc",
      "/Users/Shared/XeloBackups/CH4DATA.xesc"},
     "com.tandor.XelosoundC.prefs.plist", "com.tandor.XelosoundC.savedState", "SetPreSetC", "5.0.7.3", 2,
     {1920, 1284, 646, true}, "~/Documents/XelosoundC"},
}};
// clang-format on
static_assert(kProfiles.size() == kBuilds);
static_assert(kProfiles[0].build == Build::xelo && kProfiles[1].build == Build::xelosoundA &&
              kProfiles[2].build == Build::xelosoundB && kProfiles[3].build == Build::xelosoundC);

constexpr const InstanceProfile& profileOf(Build build) { return kProfiles[static_cast<std::size_t>(build)]; }

// The profile of this process: the main build's until the program entry chose another.
// Main thread sets it once, before any thread starts; read from any thread afterwards.
const InstanceProfile& currentProfile();
void setCurrentProfile(const InstanceProfile& profile);

// A single window's title in this build: "Sound Setup Window" -> "Sound Setup Window : C".
std::string ownTitle(std::string_view title, const InstanceProfile& profile = currentProfile());
// A numbered sound window's title: window 1 by the first format, others by the second
// ("RerizEreri WaterFall Window", 2 -> "RerizEreri WaterFall Window : C : 2").
std::string numberedTitle(std::string_view kind, int number, const InstanceProfile& profile = currentProfile());
// The saved-state folder as a Mac path ("~/Library/Saved Application State/<folder>/").
std::string savedStateMacPath(const InstanceProfile& profile = currentProfile());

}  // namespace instances
