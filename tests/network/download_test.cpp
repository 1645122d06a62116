// The download window against a local web server started by the test: the version check,
// the archives and their destinations, cancel, failures, and what is never opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include "desktop/acquisition/globals.h"
#include "desktop/network/AMDownload.h"
#include "desktop/network/hooks.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/paths/paths.h"
#include "platform/script/applescript.h"
#include "tests/support/http_test_server.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string zipBytes(size_t size) {
    std::string z = "PK\x03\x04";
    while (z.size() < size) z += static_cast<char>('a' + z.size() % 26);
    return z;
}

struct Served {
    std::vector<std::string> pieces;
    std::vector<std::string> headers = {};
    std::string status = "200 OK";
    double pause = 0;
    long long announced = -1;
    bool chunked = false;
};
Served file(std::vector<std::string> pieces, std::vector<std::string> headers = {}) {
    Served s;
    s.pieces = std::move(pieces);
    s.headers = std::move(headers);
    return s;
}

}  // namespace

class DownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        home = testFolder("download");
        fs::create_directories(home / "Desktop");
        saveEnv("HOME", home.string());
        saveEnv("XDG_CONFIG_HOME", (home / "config").string());
        saveEnv("XDG_DESKTOP_DIR", (home / "Desktop").string());
        platform::Alert::resetAnswerPolicy();
        platform::Alert::clearShown();
        platform::FilePanels::resetPolicy();
        resetNetworkHooks();
        networkHooks().openArchive = [this](const std::string& path) {
            opened.push_back(path);
            return openAnswer;
        };
        networkHooks().setTimerPause = [this](int v) { pauses.push_back(v); };
        serve("/PublicX/Xeloversion.txt", file({"5.1.2 2.0.3 1.0.4"}));
        server = std::make_unique<HttpTestServer>([this](const HttpTestServer::Request& r) {
            HttpTestServer::Response out;
            const std::string path =
                r.requestLine.size() > 4 ? r.requestLine.substr(4, r.requestLine.find(' ', 4) - 4) : "";
            std::lock_guard lock(mutex);
            const auto it = files.find(path);
            if (it == files.end()) {
                out.status = "404 Not Found";
                out.pieces = {"missing"};
                return out;
            }
            out.status = it->second.status;
            out.pieces = it->second.pieces;
            out.headers = it->second.headers;
            out.pause = it->second.pause;
            out.announcedLength = it->second.announced;
            out.chunked = it->second.chunked;
            return out;
        });
        saveEnv(update::kServerVariable, "http://127.0.0.1:" + std::to_string(server->port()));
        AMDownload::registerInterface();
        XeloversionTextStr = "5.1.1.5";
    }
    void TearDown() override {
        if (AMDownload* d = AMDownload::current()) d->closeXWindow();
        platform::RunLoop::main().runOnce();
        server.reset();
        update::transferLimit() = update::kMaxTransferBytes;
        resetNetworkHooks();
        platform::FilePanels::resetPolicy();
        for (auto& [name, value] : savedEnv) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        fs::remove_all(home);
    }

    void saveEnv(const std::string& name, const std::string& value) {
        if (!savedEnv.count(name)) {
            const char* old = std::getenv(name.c_str());
            savedEnv[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void serve(const std::string& path, Served s) {
        std::lock_guard lock(mutex);
        files[path] = std::move(s);
    }
    static bool pump(const std::function<bool()>& done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (platform::RunLoop::main().runOnce() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Opens the window and waits for its version check.
    AMDownload& open() {
        EXPECT_TRUE(platform::loadNibNamed("AMDownload"));
        AMDownload* d = AMDownload::current();
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(pump([d] { return !d->isDownloading; }));
        return *d;
    }
    static bool idle(AMDownload& d) {
        return pump([&d] { return !d.isDownloading; });
    }
    std::vector<std::string> sheetTitles() const {
        std::vector<std::string> out;
        for (const auto& r : platform::Alert::shown()) out.push_back(r.messageText);
        return out;
    }

    fs::path home;
    std::unique_ptr<HttpTestServer> server;
    std::mutex mutex;
    std::map<std::string, Served> files;
    std::map<std::string, std::optional<std::string>> savedEnv;
    std::vector<std::string> opened;
    std::vector<int> pauses;
    int openAnswer = 0;
};

TEST_F(DownloadTest, TheVersionCheckShowsTheThreeVersionsOfTheFileActuallyWritten) {
    platform::LogCapture log;
    AMDownload& d = open();
    EXPECT_EQ(d.window->level(), platform::NSStatusWindowLevel);
    EXPECT_EQ(d.Xelo4versionField->stringValue(), "5.1.1.5");
    EXPECT_EQ(d.newVersionFields[AMDownload::kProgram]->stringValue(), "5.1.2");
    EXPECT_EQ(d.newVersionFields[AMDownload::kQC]->stringValue(), "2.0.3");
    EXPECT_EQ(d.newVersionFields[AMDownload::kAU]->stringValue(), "1.0.4");
    EXPECT_EQ(d.newAUversionTextStr, "1.0.4");
    EXPECT_EQ(fs::path(d.fileName), platform::paths::temporaryFolder() / "Xeloversion.txt");
    EXPECT_EQ(pauses, std::vector<int>{1});
    EXPECT_NE(log.text().find("char 16 = 4 \n"), std::string::npos);
    EXPECT_EQ(d.URLField->stringValue(), "") << "the version check's length is not shown";
    ASSERT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(server->requests()[0].requestLine, "GET /PublicX/Xeloversion.txt HTTP/1.1");

    // A longer file: its first 17 bytes; a suggested name climbing out of the folder keeps
    // its last component, and that is the file read.
    serve("/PublicX/Xeloversion.txt", file({"5.2.0 2.1.0 1.1.0 and notes that follow"},
                                           {"Content-Disposition: attachment; filename=\"../../v.txt\""}));
    d.downloadVersion();
    ASSERT_TRUE(idle(d));
    EXPECT_EQ(fs::path(d.fileName), platform::paths::temporaryFolder() / "v.txt");
    EXPECT_EQ(d.newVersionFields[AMDownload::kProgram]->stringValue(), "5.2.0");
    EXPECT_EQ(d.newVersionFields[AMDownload::kAU]->stringValue(), "1.1.0");
}

TEST_F(DownloadTest, AShortOrUnprintableVersionFileLeavesTheVersionsAsTheyAre) {
    AMDownload& d = open();
    for (const std::string& bad : {std::string("5.3"), std::string("5.3.0 2.2.0\x01\x02.0.0", 17)}) {
        serve("/PublicX/Xeloversion.txt", file({bad}));
        platform::LogCapture log;
        d.downloadVersion();
        ASSERT_TRUE(idle(d));
        EXPECT_EQ(d.newVersionFields[AMDownload::kProgram]->stringValue(), "5.1.2");
        EXPECT_EQ(d.newVersionFields[AMDownload::kAU]->stringValue(), "1.0.4");
        EXPECT_NE(log.text().find("the versions are left as they are"), std::string::npos);
    }
}

TEST_F(DownloadTest, AnArchiveGoesToTheDesktopBesideAFileOfTheSameNameAndIsOpenedWhenComplete) {
    const std::string zip = zipBytes(70000);
    serve("/PublicX/Xelouf.zip", file({zip.substr(0, 30000), zip.substr(30000)}));
    std::ofstream(home / "Desktop" / "Xelouf.zip") << "mine";
    fs::permissions(home / "Desktop", fs::perms::owner_all);
    AMDownload& d = open();
    d.startButtons[AMDownload::kProgram]->performClick();
    EXPECT_TRUE(d.isDownloading);
    EXPECT_EQ(d.startButtons[AMDownload::kProgram]->title(), "Cancel");
    EXPECT_EQ(d.startButtons[AMDownload::kProgram]->keyEquivalent(), ".");
    EXPECT_EQ(d.startButtons[AMDownload::kProgram]->keyEquivalentModifierMask(), platform::NSCommandKeyMask);
    EXPECT_EQ(d.updateInfoButton->title(), "Start Download...");
    EXPECT_TRUE(d.startButtons[AMDownload::kQC]->isHidden());
    EXPECT_TRUE(d.startButtons[AMDownload::kAU]->isHidden());
    ASSERT_TRUE(idle(d));
    const fs::path saved = home / "Desktop" / "Xelouf-1.zip";
    EXPECT_EQ(readFile(home / "Desktop" / "Xelouf.zip"), "mine") << "never overwritten";
    EXPECT_EQ(readFile(saved), zip);
    EXPECT_EQ(fs::status(saved).permissions() &
                  (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec),
              fs::perms::none);
    EXPECT_EQ(opened, std::vector<std::string>{saved.string()});
    EXPECT_EQ(d.URLField->stringValue(), "70000");
    EXPECT_EQ(d.startButtons[AMDownload::kProgram]->title(), "Download Xelo");
    EXPECT_EQ(d.startButtons[AMDownload::kProgram]->keyEquivalent(), "\r");
    EXPECT_EQ(d.startButtons[AMDownload::kProgram]->keyEquivalentModifierMask(), 0u);
    EXPECT_FALSE(d.startButtons[AMDownload::kQC]->isHidden());
    EXPECT_EQ(d.updateInfoButton->title(), "Update Info...");
    EXPECT_TRUE(platform::Alert::shown().empty());

    // Without an opener the archive stays and the user is told where.
    openAnswer = -1;
    d.startButtons[AMDownload::kProgram]->performClick();
    ASSERT_TRUE(idle(d));
    ASSERT_EQ(sheetTitles(), std::vector<std::string>{"Archive Not Opened"});
    EXPECT_NE(platform::Alert::shown()[0].informativeText.find((home / "Desktop" / "Xelouf-2.zip").string()),
              std::string::npos);
}

// The version file is 17 bytes: an answer that goes on without a length, or announces a
// gigabyte, fails a few kilobytes in and leaves no file.
TEST_F(DownloadTest, TheVersionCheckRefusesAnAnswerPastFourKilobytes) {
    Served endless = file(std::vector<std::string>(300, "5.1.2 2.0.3 1.0.4 " + std::string(982, '.')));
    endless.chunked = true;
    Served announced = file({"5.1.2 2.0.3 1.0.4"});
    announced.announced = 1LL << 30;
    for (const Served& answer : {endless, announced}) {
        serve("/PublicX/Xeloversion.txt", answer);
        platform::Alert::clearShown();
        AMDownload& d = open();
        ASSERT_EQ(sheetTitles(), std::vector<std::string>{"Download Failed"});
        EXPECT_EQ(platform::Alert::shown()[0].informativeText, "The download is larger than 4 KiB.");
        EXPECT_EQ(d.newVersionFields[AMDownload::kProgram]->stringValue(), "");
        EXPECT_FALSE(fs::exists(platform::paths::temporaryFolder() / "Xeloversion.txt"));
        d.closeXWindow();
    }
}

TEST_F(DownloadTest, TruncatedNonZipAndOversizedArchivesAreNeverOpened) {
    const std::string zip = zipBytes(4000);
    Served truncated = file({zip.substr(0, 2000)});
    truncated.announced = 4000;
    serve("/PublicX/Xelo4qcf.zip", truncated);
    serve("/PublicX/Xelo4AUCf.zip", file({"#!/bin/sh\necho not an archive\n"}));
    serve("/PublicX/Xelouf.zip", file({zip.substr(0, 2000), zip.substr(2000)}));
    AMDownload& d = open();

    d.downloadOrCancelQC(nullptr);
    ASSERT_TRUE(idle(d));
    EXPECT_EQ(sheetTitles(), std::vector<std::string>{"Download Failed"});
    EXPECT_FALSE(fs::exists(home / "Desktop" / "Xelo4qcf.zip")) << "a partial file is removed";

    platform::Alert::clearShown();
    d.downloadOrCancelAU(nullptr);
    ASSERT_TRUE(idle(d));
    EXPECT_EQ(sheetTitles(), std::vector<std::string>{"Archive Not Opened"});
    EXPECT_TRUE(fs::exists(home / "Desktop" / "Xelo4AUCf.zip"));
    EXPECT_EQ(fs::status(home / "Desktop" / "Xelo4AUCf.zip").permissions() & fs::perms::owner_exec,
              fs::perms::none);

    // Past the size limit, whatever was announced.
    platform::Alert::clearShown();
    update::transferLimit() = 3000;
    d.downloadOrCancel(nullptr);
    ASSERT_TRUE(idle(d));
    EXPECT_EQ(sheetTitles(), std::vector<std::string>{"Download Failed"});
    EXPECT_FALSE(fs::exists(home / "Desktop" / "Xelouf.zip"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(DownloadTest, PressingTheStartButtonAgainCancels) {
    Served slow = file({zipBytes(1000), zipBytes(1000), zipBytes(1000), zipBytes(1000)});
    slow.pause = 0.3;
    serve("/PublicX/Xelo4AUCf.zip", slow);
    AMDownload& d = open();
    d.startButtons[AMDownload::kAU]->performClick();
    ASSERT_TRUE(pump([&] { return !d.fileName.empty(); }));
    const fs::path partial = d.fileName;
    EXPECT_TRUE(fs::exists(partial));
    d.startButtons[AMDownload::kAU]->performClick();
    EXPECT_FALSE(d.isDownloading);
    EXPECT_EQ(d.startButtons[AMDownload::kAU]->title(), "Download AU plugin");
    EXPECT_FALSE(d.startButtons[AMDownload::kProgram]->isHidden());
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(platform::Alert::shown().empty());
}

TEST_F(DownloadTest, TheSaveSheetChoosesTheFileOrCancels) {
    const std::string zip = zipBytes(5000);
    serve("/PublicX/Xelouf.zip", file({zip}));
    AMDownload& d = open();
    d.directoryMatrix->selectCellWithTag(1);
    const fs::path chosen = home / "chosen.zip";
    std::ofstream(chosen) << "old";
    platform::FilePanels::setPolicy([&](const platform::FilePanelRequest& r) {
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.fileName, "Xelouf.zip");
        EXPECT_EQ(r.directory, home.string());
        return std::optional<std::vector<std::string>>({chosen.string()});
    });
    d.downloadOrCancel(nullptr);
    ASSERT_TRUE(idle(d));
    EXPECT_EQ(readFile(chosen), zip) << "a chosen file is replaced";
    EXPECT_EQ(opened, std::vector<std::string>{chosen.string()});

    platform::FilePanels::resetPolicy();  // Cancel
    d.downloadOrCancel(nullptr);
    ASSERT_TRUE(idle(d));
    EXPECT_TRUE(platform::Alert::shown().empty());
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(d.startButtons[AMDownload::kQC]->isHidden());
}

TEST_F(DownloadTest, FailuresAndAnAddressThatCannotBeUsedShowTheirSheets) {
    AMDownload& d = open();
    d.downloadOrCancelQC(nullptr);  // the server has no such archive
    ASSERT_TRUE(idle(d));
    ASSERT_EQ(sheetTitles(), std::vector<std::string>{"Download Failed"});
    EXPECT_NE(platform::Alert::shown()[0].informativeText.find("404"), std::string::npos);

    for (const char* address : {"ftp://127.0.0.1", "file:///etc", "http://", "not an address"}) {
        platform::Alert::clearShown();
        saveEnv(update::kServerVariable, address);
        d.downloadOrCancel(nullptr);
        EXPECT_FALSE(d.isDownloading) << address;
        ASSERT_EQ(sheetTitles(), std::vector<std::string>{"Invalid or unsupported URL"}) << address;
        EXPECT_EQ(platform::Alert::shown()[0].informativeText,
                  "The entered URL is either invalid or unsupported.");
        EXPECT_FALSE(d.startButtons[AMDownload::kQC]->isHidden());
    }
}

TEST_F(DownloadTest, WithoutAnAddressTheSheetSaysNoneIsSetAndWhereToSetIt) {
    AMDownload& d = open();
    const fs::path file = platform::paths::preferencesFolder() / update::kServerFile;
    // Nothing set; then a file whose first line is blank: no address was entered either way.
    for (const char* firstLine : {static_cast<const char*>(nullptr), "   "}) {
        platform::Alert::clearShown();
        ::unsetenv(update::kServerVariable);
        fs::remove(file);
        if (firstLine) {
            fs::create_directories(file.parent_path());
            std::ofstream(file) << firstLine << "\n";
        }
        EXPECT_FALSE(update::serverAddressIsSet());
        d.downloadOrCancel(nullptr);
        EXPECT_FALSE(d.isDownloading);
        ASSERT_EQ(sheetTitles(), std::vector<std::string>{"No update address is set"});
        const std::string& text = platform::Alert::shown()[0].informativeText;
        EXPECT_NE(text.find("XELO_UPDATE_SERVER"), std::string::npos) << text;
        EXPECT_NE(text.find(file.string()), std::string::npos) << text;
        EXPECT_FALSE(d.startButtons[AMDownload::kQC]->isHidden());
    }
    fs::remove(file);
    // The version check says the same.
    platform::Alert::clearShown();
    d.downloadVersion();
    EXPECT_EQ(sheetTitles(), std::vector<std::string>{"No update address is set"});
}

TEST_F(DownloadTest, TheServerAddressComesFromTheEnvironmentElseThePreferencesFile) {
    ::unsetenv(update::kServerVariable);
    EXPECT_FALSE(update::serverAddress());
    fs::create_directories(platform::paths::preferencesFolder());
    std::ofstream(platform::paths::preferencesFolder() / update::kServerFile)
        << "https://updates.example.org/\n";
    EXPECT_EQ(update::serverAddress(), "https://updates.example.org");
    saveEnv(update::kServerVariable, "HTTP://127.0.0.1:8080");
    EXPECT_EQ(update::serverAddress(), "HTTP://127.0.0.1:8080");
    saveEnv(update::kServerVariable, "http://user:pw@example.org");
    EXPECT_FALSE(update::serverAddress()) << "no account in the address";
}

TEST(UpdateNames, SuggestedNamesKeepTheirLastComponentOnly) {
    const struct {
        const char *suggested, *expected;
    } kCases[] = {
        {"Xelouf.zip", "Xelouf.zip"},
        {"../../.bashrc", ".bashrc"},
        {"/etc/passwd", "passwd"},
        {"a\\b\\evil.zip", "evil.zip"},
        {"..", "fallback"},
        {".", "fallback"},
        {"", "fallback"},
        {"dir/", "dir"},
        {"bad\nname", "fallback"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(update::safeFileName(c.suggested, "fallback"), c.expected) << c.suggested;
    EXPECT_EQ(update::dispositionFileName("Content-Disposition: attachment; filename=\"x y.zip\""),
              "x y.zip");
    EXPECT_EQ(update::dispositionFileName("content-disposition: inline; filename=a.zip; size=3"), "a.zip");
    EXPECT_EQ(update::dispositionFileName("Content-Type: text/plain"), "");
}

TEST_F(DownloadTest, ClosingDuringATransferCancelsItAndEndsThePause) {
    Served slow = file({zipBytes(1000), zipBytes(1000), zipBytes(1000)});
    slow.pause = 0.3;
    serve("/PublicX/Xelouf.zip", slow);
    AMDownload& d = open();
    d.downloadOrCancel(nullptr);
    ASSERT_TRUE(pump([&] { return !d.fileName.empty(); }));
    const fs::path partial = d.fileName;
    d.window->close();
    EXPECT_EQ(pauses, (std::vector<int>{1, 0}));
    EXPECT_FALSE(fs::exists(partial));
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(AMDownload::current(), nullptr);
    EXPECT_TRUE(opened.empty());
}

TEST_F(DownloadTest, UpdateInformationScriptTitleNotificationAndTheFrameForTheImageSave) {
    auto runner = std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scoped(runner);
    std::vector<float> frame;
    networkHooks().setSelectSizeR = [&](float x, float y, float w, float h) { frame = {x, y, w, h}; };
    AMDownload& d = open();
    d.updateInfoButton->performClick();
    ASSERT_EQ(runner->texts().size(), 1u);
    EXPECT_EQ(runner->texts()[0],
              "tell application \"Safari\"\nactivate\nset volNameB to "
              "\":Applications:Xelo:Xelomanual:XelomUpdate.html\"\nopen the file volNameB\nend tell");
    d.updateInfoButton->setTitle("Start Download...");
    platform::NotificationCenter::defaultCenter().post("setCloseWebWindowXNotification", nullptr);
    EXPECT_EQ(d.updateInfoButton->title(), "Update Info...");
    d.window->setFrame(platform::NSMakeRect(40, 50, 540, 340));
    EXPECT_EQ(frame, (std::vector<float>{40, 50, 540, 340}));
}
