// The suite as it is installed: `cmake --install` into an empty folder, and the Debian
// package cpack makes. The installed programs run from their prefix, find their resources
// there, the plug-in bundles are where LV2 hosts look, a C host builds against the libraries
// through pkg-config alone, and the desktop entries and file types are what a file manager
// reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/screen_run.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs a bash script (its standard error with its output) in `folder`; its output.
std::string runScript(const fs::path& folder, const std::string& name, const std::string& body, int& status) {
    const fs::path script = folder / (name + ".sh");
    std::ofstream(script) << "set -u\ncd " << shellQuoted(folder) << "\n" << body;
    return runCommand("bash " + shellQuoted(script) + " 2>&1", status);
}

bool needed(const char* program) {
    if (programInstalled(program)) return true;
    if (std::getenv("CI")) ADD_FAILURE() << program << " is not installed";
    return false;
}

// A private home, state and session bus for a program run from `bin`: it starts xelo
// --headless --simulate, waits until it reports recorded samples, ends it with SIGTERM and
// prints "recorded", "exit=N" and its log file.
std::string recordingRun(const fs::path& bin, const fs::path& home) {
    return "export HOME=" + shellQuoted(home) + " XDG_CONFIG_HOME=" + shellQuoted(home / "config") +
           " XDG_DATA_HOME=" + shellQuoted(home / "data") + " XDG_STATE_HOME=" + shellQuoted(home / "state") +
           " XDG_RUNTIME_DIR=" + shellQuoted(home) + "\nunset XELO_RESOURCES DISPLAY WAYLAND_DISPLAY\n" +
           "mkdir -p \"$HOME\"\n"
           "timeout 240 dbus-run-session -- bash -c '\n"
           "  \"$0\"/xelo --headless --simulate > \"$HOME/out.txt\" 2>&1 & pid=$!\n"
           "  for i in $(seq 1 1800); do\n"
           "    grep -q \"Recorded [1-9][0-9]* samples\" \"$HOME/out.txt\" && { echo recorded; break; }\n"
           "    kill -0 $pid 2>/dev/null || break; sleep 0.1\n"
           "  done\n"
           "  kill -TERM $pid; wait $pid; echo \"exit=$?\"' " +
           shellQuoted(bin) +
           "\n"
           "cat \"$HOME/out.txt\"; echo '-- log'; cat \"$XDG_STATE_HOME/Xelo/xelo.log\"\n";
}

// A C host of the two libraries: a 10 Hz sine on channel 1 through the channel FFT, then its
// spectrum into the 64-band history; prints the peak and the strongest band.
constexpr const char* kHostSource = R"(#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <quarlo.h>
#include <quarmix.h>

int32_t* recBufferP1;
int32_t* recBufferP2;
int32_t* recBufferP3;
int32_t* recBufferP4;
int ploop;
int openPort, openPort2, openPort3, openPort4;
int UsePeakModeX[128];
float LowFX[128];
float HighFX[128];

int main(void) {
    enum { kLength = 2048 };
    static int32_t one[kLength], none[kLength];
    for (int n = 0; n < kLength; ++n) one[n] = (int32_t)lrint(2000.0 * sin(2 * 3.14159265358979 * 10.0 * n / SampleSpeed));
    recBufferP1 = one;
    recBufferP2 = recBufferP3 = recBufferP4 = none;
    recBufferLength = kLength;
    openPort = 1;
    fftp = 512;
    fftinit(9, 'n');
    getAndfftA(kLength - 1, 0);
    int best = 0;
    for (int band = 0; band < QUAR_BANDS; ++band) {
        putToM512BandComplexData(0, band, 0);
        if (complexDataA2[0][band] > complexDataA2[0][best]) best = band;
    }
    printf("peak %.2f Hz\nband %d\n", peakFFTA[0].f, best);
    quarDisposeTable(wind);
    quarDisposeTable(sine);
    quarDisposeTable(revs);
    return 0;
}
)";

// The rest of the first line that starts with `key` ("" when none does).
std::string lineAfter(const std::string& out, const std::string& key) {
    for (size_t at = 0; at < out.size();) {
        const size_t end = std::min(out.find('\n', at), out.size());
        if (out.compare(at, key.size(), key) == 0) return out.substr(at + key.size(), end - at - key.size());
        at = end + 1;
    }
    return {};
}

// The first line holding both texts ("" when none does).
std::string lineWith(const std::string& out, const std::string& a, const std::string& b) {
    for (size_t at = 0; at < out.size();) {
        const size_t end = std::min(out.find('\n', at), out.size());
        const std::string line = out.substr(at, end - at);
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return line;
        at = end + 1;
    }
    return {};
}

double peakOf(const std::string& out) {
    const std::string peak = lineAfter(out, "peak ");
    return peak.empty() ? -1 : std::atof(peak.c_str());
}

const char* const kPrograms[] = {"xelo",    "xelosoundA", "xelosoundB",  "xelosoundC",  "glidewave",
                                 "pulvane", "quar-host",  "xelo-script", "xelo-levels", "eeg-sim"};
const char* const kBundles[] = {"Lorix1", "Lorix4", "Lorix6", "Lorix7", "Lorix8"};
const char* const kEntries[] = {"xelo", "xelosoundA", "xelosoundB", "xelosoundC", "glidewave", "pulvane"};

}  // namespace

TEST(InstalledSuite, RunsFromAnEmptyPrefixWithItsResourcesPluginsLibrariesAndFileTypes) {
    if (!needed("dbus-run-session") || !needed("lv2ls") || !needed("pkg-config") || !needed("cc"))
        GTEST_SKIP();
    TempFolder tmp("xelo-install");
    ASSERT_FALSE(tmp.path.empty());
    const fs::path prefix = tmp.path / "prefix";
    const fs::path build = XELO_BINARY_DIR;
    int status = 0;
    std::string out = runScript(
        tmp.path, "install",
        "cmake --install " + shellQuoted(build) + " --prefix " + shellQuoted(prefix) + "\n", status);
    ASSERT_EQ(status, 0) << out;

    // What lands where.
    for (const char* program : kPrograms) EXPECT_TRUE(fs::exists(prefix / "bin" / program)) << program;
    for (const char* resource :
         {"Images", "Characters", "Sounds", "Models/spaceship.3DS", "flight-scene", "phone", "spheremap.rgb"})
        EXPECT_TRUE(fs::exists(prefix / "share/xelo" / resource)) << resource;
    EXPECT_FALSE(fs::exists(prefix / "share/xelo/CMakeLists.txt"));
    EXPECT_FALSE(fs::exists(prefix / "share/xelo/desktop"));
    for (const char* bundle : kBundles)
        for (const std::string& file : std::vector<std::string>{"manifest.ttl", std::string(bundle) + ".ttl",
                                                                std::string(bundle) + ".so"})
            EXPECT_TRUE(fs::exists(prefix / "lib/lv2" / (std::string(bundle) + ".lv2") / file)) << file;
    for (const char* file : {"include/quarmix.h", "include/quarlo.h", "lib/libquarmix.a", "lib/libquarlo.a",
                             "lib/libquarmix.so", "lib/libquarlo.so", "lib/pkgconfig/quarmix.pc",
                             "lib/pkgconfig/quarlo.pc", "share/mime/packages/xelo.xml",
                             "share/icons/hicolor/scalable/mimetypes/application-x-xelo-brainnote.svg"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    for (const char* entry : kEntries) {
        EXPECT_TRUE(fs::exists(prefix / "share/applications" / (std::string(entry) + ".desktop"))) << entry;
        EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/scalable/apps" / (std::string(entry) + ".svg")))
            << entry;
    }

    // The installed program records from the simulated device, its resources those of the prefix.
    out = runScript(tmp.path, "xelo", recordingRun(prefix / "bin", tmp.path / "home"), status);
    EXPECT_NE(out.find("recorded\n"), std::string::npos) << out;
    EXPECT_NE(out.find("exit=0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Resources in " + (prefix / "share/xelo").string() + "\n"), std::string::npos) << out;

    // The flight scene flies offscreen over the terrain of its installed images.
    out = runScript(tmp.path, "glidewave",
                    "unset XELO_RESOURCES DISPLAY\nexport HOME=" + shellQuoted(tmp.path / "home") +
                        "\ntimeout 120 dbus-run-session -- " + shellQuoted(prefix / "bin/glidewave") +
                        " --headless --frames 5 --seed 7 --png frame.png; echo \"exit=$?\"\n",
                    status);
    EXPECT_NE(out.find("exit=0\n"), std::string::npos) << out;
    EXPECT_GT(fs::exists(tmp.path / "frame.png") ? fs::file_size(tmp.path / "frame.png") : 0u, 1000u) << out;

    // An LV2 host finds the five bundles in the prefix alone.
    out = runScript(tmp.path, "lv2ls", "LV2_PATH=" + shellQuoted(prefix / "lib/lv2") + " lv2ls\n", status);
    EXPECT_EQ(status, 0) << out;
    for (const char* bundle : kBundles)
        EXPECT_NE(out.find(std::string("urn:xelo:plugin:") + bundle + "\n"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5) << out;

    // A C host builds through pkg-config alone, against the shared and the static libraries.
    std::ofstream(tmp.path / "host.c") << kHostSource;
    const std::string pc = "export PKG_CONFIG_PATH=" + shellQuoted(prefix / "lib/pkgconfig") + "\n";
    out = runScript(
        tmp.path, "shared-host",
        pc + "cc -std=c11 -Wall -Werror host.c $(pkg-config --cflags --libs quarmix quarlo) -lm -o host" +
            " && LD_LIBRARY_PATH=" + shellQuoted(prefix / "lib") + " ./host\n",
        status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NEAR(peakOf(out), 10.0, 0.5) << out;
    out = runScript(
        tmp.path, "static-host",
        pc + "cc -std=c11 host.c $(pkg-config --cflags quarlo) -L$(pkg-config --variable=libdir quarlo)" +
            " -Wl,-Bstatic -lquarlo -lquarmix -Wl,-Bdynamic $(pkg-config --static --libs-only-other quarlo)" +
            " -lstdc++ -lm -o static-host && ./static-host && ! ldd static-host | grep -q quar\n",
        status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NEAR(peakOf(out), 10.0, 0.5) << out;

    // The desktop entries are valid, and brain notes and old data files are Xelo's: the type a
    // file manager sees and the program it opens them with.
    if (!needed("desktop-file-validate") || !needed("update-mime-database") || !needed("gio")) return;
    std::string entries;
    for (const char* entry : kEntries)
        entries += " " + shellQuoted(prefix / "share/applications" / (std::string(entry) + ".desktop"));
    out = runScript(tmp.path, "entries", "desktop-file-validate" + entries + "\n", status);
    EXPECT_EQ(status, 0) << out;
    std::ofstream(tmp.path / "note.brainnote") << "{\n}\n";
    std::ofstream(tmp.path / "CH0DATA.xelo") << "data";
    out = runScript(tmp.path, "types",
                    // A desktop offers only the entries whose program is on the path.
                    "export PATH=" + shellQuoted(prefix / "bin") + ":$PATH XDG_DATA_HOME=" +
                        shellQuoted(tmp.path / "data") + " XDG_DATA_DIRS=" + shellQuoted(prefix / "share") +
                        ":/usr/share\n"
                        "update-mime-database " +
                        shellQuoted(prefix / "share/mime") +
                        " &&\n"
                        "update-desktop-database " +
                        shellQuoted(prefix / "share/applications") +
                        " &&\n"
                        "gio info -a standard::content-type note.brainnote CH0DATA.xelo &&\n"
                        "gio mime application/x-xelo-brainnote && gio mime application/x-xelo-data\n",
                    status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("standard::content-type: application/x-xelo-brainnote"), std::string::npos) << out;
    EXPECT_NE(out.find("standard::content-type: application/x-xelo-data"), std::string::npos) << out;
    // The quotes around the type follow the locale.
    for (const char* type : {"brainnote", "data"}) {
        const std::string line =
            lineWith(out, std::string("application/x-xelo-") + type, "Default application for");
        EXPECT_TRUE(line.ends_with(": xelo.desktop")) << type << "\n" << out;
    }
}

TEST(DebianPackage, BuildsWithItsDependenciesDeclaredAndRunsUnpacked) {
    if (!needed("cpack") || !needed("dpkg-deb") || !needed("dbus-run-session")) GTEST_SKIP();
    TempFolder tmp("xelo-install");
    ASSERT_FALSE(tmp.path.empty());
    const fs::path build = XELO_BINARY_DIR;
    int status = 0;
    std::string out = runScript(
        tmp.path, "cpack",
        "cpack -G DEB --config " + shellQuoted(build / "CPackConfig.cmake") + " -B " +
            shellQuoted(tmp.path / "package") +
            " >cpack.txt 2>&1 || { cat cpack.txt; exit 1; }\n"
            "deb=$(ls package/*.deb) && echo \"deb=$deb\" && dpkg-deb -f \"$deb\" Package Version Depends\n",
        status);
    ASSERT_EQ(status, 0) << out;
    const std::string package = lineAfter(out, "deb=");
    ASSERT_FALSE(package.empty()) << out;
    const fs::path deb = tmp.path / package;
    EXPECT_NE(out.find("Package: xelo\n"), std::string::npos) << out;
    const std::string depends = lineAfter(out, "Depends: ");
    ASSERT_FALSE(depends.empty()) << out;
    // Found from the programs' libraries, and declared for what they load at run time.
    for (const char* package : {"libc6", "libstdc++6", "libglfw3", "libsystemd0", "libcairo2", "dbus",
                                "fonts-dejavu-core", "timgm6mb-soundfont", "libgl1-mesa-dri"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;

    // It would install here: every package it depends on is installed (of each choice, one).
    out = runScript(
        tmp.path, "depends",
        "echo " + shellQuoted(fs::path(depends)) +
            " | tr ',' '\\n' | while read -r choice; do ok=no\n"
            "  for p in $(echo \"$choice\" | tr '|' '\\n' | sed 's/(.*//; s/ //g'); do\n"
            "    dpkg-query -W -f='${Status}' \"$p\" 2>/dev/null | grep -q 'install ok installed' && ok=yes\n"
            "  done; [ $ok = yes ] || echo \"missing: $choice\"; done\n",
        status);
    EXPECT_EQ(out.find("missing:"), std::string::npos) << out;

    // Unpacked, the programs run from /usr of the package as they would once installed.
    out =
        runScript(tmp.path, "unpack",
                  "dpkg-deb -x " + shellQuoted(deb) + " root && ls root/usr/bin root/usr/lib/lv2\n", status);
    ASSERT_EQ(status, 0) << out;
    for (const char* program : kPrograms)
        EXPECT_NE(out.find(std::string(program) + "\n"), std::string::npos) << out;
    for (const char* bundle : kBundles)
        EXPECT_NE(out.find(std::string(bundle) + ".lv2\n"), std::string::npos) << out;
    out = runScript(tmp.path, "xelo", recordingRun(tmp.path / "root/usr/bin", tmp.path / "home"), status);
    EXPECT_NE(out.find("recorded\n"), std::string::npos) << out;
    EXPECT_NE(out.find("exit=0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Resources in " + (tmp.path / "root/usr/share/xelo").string() + "\n"),
              std::string::npos)
        << out;
}
