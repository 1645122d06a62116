// The live web link: the Internet pane's switches, indicators and fields, the upload and
// download cycles, and both directions against a local FTP server (Debian's pyftpdlib)
// and a local web server sharing its folder, each started by the test on a free port.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/network/SetInternet.h"
#include "desktop/network/URLController.h"
#include "desktop/network/ftp.h"
#include "desktop/network/globals.h"
#include "desktop/network/hooks.h"
#include "desktop/preferences/SetInternet_interface.h"
#include "desktop/preferences/WindowController.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "tests/support/ftp_test_server.h"
#include "tests/support/http_test_server.h"
#include "tests/support/simulated_recording.h"
#include "tests/support/test_output.h"
#include "tools/eeg-sim/device.h"

namespace fs = std::filesystem;
using S = SetInternet;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A web server answering GET /NAME with the file NAME of the folder.
HttpTestServer::Handler servingFolder(const fs::path& folder) {
    return [folder](const HttpTestServer::Request& r) {
        HttpTestServer::Response out;
        out.pause = 0;
        if (r.requestLine.rfind("GET ", 0) != 0) {
            out.status = "400 Bad Request";
            return out;
        }
        const std::string path = r.requestLine.substr(4, r.requestLine.find(' ', 4) - 4);
        const fs::path file = folder / fs::path(path).filename();
        if (path.find("..") != std::string::npos || !fs::is_regular_file(file)) {
            out.status = "404 Not Found";
            return out;
        }
        out.pieces = {readFile(file)};
        return out;
    };
}

// The sample the test records at index i of a channel: multiples of 4 inside what the
// live block carries, so they come back unchanged.
int sampleAt(int channel, int i) { return channel == 1 ? 4 * (i % 100) - 200 : -4 * (i % 50) + 100; }

// Records `count` records of the simulated device (its samples sampleAt) into the buffers
// through the decoder, as a recording does.
void recordFromSimulator(int count) {
    auto& port = AMSerialPort::sharedAMSerialPort();
    startSimulatedRecording(10000);
    eegsim::Options options;
    options.streamAtOnce = true;
    for (int i = 0; i < count; ++i) options.samples.push_back({sampleAt(1, i), sampleAt(2, i), 0, 0});
    eegsim::Device device(options);
    std::string records;
    for (double t = 0; device.recordsSent() < count && t < count / 120.0 + 10; t += 0.5)
        records += device.recordsUntil(t, count - static_cast<int>(device.recordsSent()));
    port.printNumberSTR(reinterpret_cast<const uint8_t*>(records.data()), static_cast<int>(records.size()));
}

// A server that takes connections and never says a word (an FTP server that does not greet).
class SilentServer {
  public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 16) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0) continue;
                const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0) continue;
                std::lock_guard lock(mutex_);
                clients_.push_back(client);
            }
        });
    }
    ~SilentServer() {
        stop_ = true;
        thread_.join();
        for (int c : clients_) ::close(c);
        ::close(fd_);
    }
    int port() const { return port_; }
    size_t accepted() const {
        std::lock_guard lock(mutex_);
        return clients_.size();
    }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<int> clients_;
    std::thread thread_;
};

}  // namespace

class WebLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetInternet::stopLink();
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(100.0);
        platform::Alert::resetAnswerPolicy();
        platform::Alert::clearShown();
        resetNetworkHooks();
        networkHooks().setPlay = [this] { ++plays; };
        registerSetInternetInterface();
        UploadStart = 0;
        DownLoadStart = 0;
        UploadStartZ = 0;
        DownLoadStartZ = UploadZ = UploadErrorZ = DownLoadZ = DownLoadErrorZ = 0;
        firstTimeOpenSetInternet = 1;
        // The cycles are driven by hand unless a test starts the link.
        firsttimeSetInternet = 0;
        uploadComplete = 1;
        upComplete = 0;
        uploadPoint = 0;
        firsttimemainCFFTP = 1;
        downloadPoint = 0;
        downloadPointZ = 0;
        numberOutZ = 0;
        UploadFTPaddressX = usernameX = passwordX = DownloadHTTPaddressX = "";
        upStreamNameX = downStreamNameX = "Xelo4up.txt";
        base = testFolder("web-link");
    }
    void TearDown() override {
        SetInternet::stopLink();
        pane.reset();
        platform::RunLoop::main().reset();
        resetNetworkHooks();
        UploadStart = 0;
        DownLoadStart = 0;
        fs::remove_all(base);
    }

    S& load() {
        pane = std::make_unique<SubViewController>("SetInternet", nullptr);
        S* p = pane->pane<S>();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Runs main-loop turns (no virtual time passes) until the condition holds.
    static bool pump(const std::function<bool()>& done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // Uploads started on this thread report to its own loop.
            if (platform::RunLoop::main().runOnce() + ftpThreadLoop().runOnce() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The pane with the link started (the upload thread and the timers), uploading to the
    // address as "xelo".
    S& uploadingTo(const std::string& address) {
        UploadFTPaddressX = address;
        usernameX = "xelo";
        passwordX = "s3cret-pw";
        firsttimeSetInternet = 1;
        S& p = load();
        EXPECT_TRUE(SetInternet::linkRunning());
        p.setUploadStart(1);
        return p;
    }
    static void type(platform::TextField* field, const std::string& text) {
        field->setStringValue(text);
        field->performClick();
    }
    static void recordSamples(int count) {
        auto& port = AMSerialPort::sharedAMSerialPort();
        port.initMalloc(10000);
        for (int i = 0; i < count; ++i) {
            port.putIntToBuffer(1, i, sampleAt(1, i));
            port.putIntToBuffer(2, i, sampleAt(2, i));
        }
    }

    fs::path base;
    std::unique_ptr<SubViewController> pane;
    int plays = 0;
};

TEST_F(WebLinkTest, ThePaneShowsTheSettingsKeepsThePasswordHiddenAndStartsTheLinkOnce) {
    firsttimeSetInternet = 1;
    UploadFTPaddressX = "ftp://127.0.0.1/up/";
    usernameX = "xelo";
    passwordX = "pa55-w0rd";
    DownloadHTTPaddressX = "http://127.0.0.1/live/";
    platform::LogCapture log;
    S& p = load();
    EXPECT_EQ(p.UploadFTPaddress->stringValue(), "ftp://127.0.0.1/up/");
    EXPECT_EQ(p.username->stringValue(), "xelo");
    EXPECT_TRUE(p.password->isSecure());
    EXPECT_EQ(p.upStreamName->stringValue(), "Xelo4up.txt");
    EXPECT_EQ(p.DownloadHTTPaddress->stringValue(), "http://127.0.0.1/live/");
    EXPECT_TRUE(SetInternet::linkRunning());
    EXPECT_EQ(uploadCopies()->charpassword, "pa55-w0rd");
    EXPECT_NE(uploadCopies()->charFilePath.find("Xelo4up.txt"), std::string::npos);
    EXPECT_EQ(fs::file_size(uploadCopies()->charFilePath), 2200u);

    // A second pane is restored from the remembered states and starts nothing.
    p.setUpload(1);
    p.setDownLoadStart(1);
    auto first = std::move(pane);
    S& again = load();
    EXPECT_EQ(again.buttons[S::kDownLoadStart]->state(), 1);
    EXPECT_EQ(again.twins[S::kUpload]->title(), "OK");
    EXPECT_EQ(again.Upload, 1);
    const std::string text = log.text();
    EXPECT_EQ(text.find("SetInternet init"), text.rfind("SetInternet init"));
    EXPECT_NE(text.find("SetInternet init"), std::string::npos);
    EXPECT_EQ(text.find("pa55-w0rd"), std::string::npos) << "the password is never logged";
}

TEST_F(WebLinkTest, IndicatorsOfADirectionExcludeEachOtherOnBothTwins) {
    S& p = load();
    p.setUpload(1);
    for (platform::Button* b : {p.buttons[S::kUpload], p.twins[S::kUpload]}) {
        EXPECT_EQ(b->state(), 1);
        EXPECT_EQ(b->title(), "OK");
    }
    p.setUploadError(1);
    EXPECT_EQ(p.Upload, 0);
    EXPECT_EQ(UploadZ, 0);
    EXPECT_EQ(p.twins[S::kUploadError]->title(), "Err");
    EXPECT_EQ(p.twins[S::kUpload]->title(), "");
    EXPECT_EQ(p.buttons[S::kUpload]->state(), 0);
    EXPECT_EQ(plays, 0);
    p.setDownLoadError(1);
    p.setDownLoad(1);  // a receiving installation plays what arrives
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(p.DownLoadError, 0);
    EXPECT_EQ(p.buttons[S::kDownLoad]->title(), "OK");
    EXPECT_EQ(p.buttons[S::kDownLoadError]->title(), "");
}

TEST_F(WebLinkTest, SwitchingOneDirectionOnSwitchesTheOtherOffAndClickingOffAlerts) {
    S& p = load();
    int posted = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, setuploadNotification, [&](const platform::Notification&) { ++posted; });
    type(p.UploadFTPaddress, "ftp://127.0.0.1/x/");
    p.setDownLoadStart(1);
    EXPECT_EQ(DownLoadStart, 1);
    EXPECT_EQ(AMSerialPort::sharedAMSerialPort().LivePlayTimePointSetupX, 1);
    numberOutZ = 7;
    p.setUploadStart(1);
    EXPECT_EQ(UploadStart, 1);
    EXPECT_EQ(UploadStartZ, 1);
    EXPECT_EQ(DownLoadStart, 0);
    EXPECT_EQ(p.twins[S::kDownLoadStart]->state(), 0);
    EXPECT_EQ(posted, 1);
    p.setDownLoadStart(1);
    EXPECT_EQ(UploadStart, 0);
    EXPECT_EQ(numberOutZ, 0) << "the first block received is taken";
    EXPECT_EQ(p.buttons[S::kUploadStart]->state(), 0);
    platform::NotificationCenter::defaultCenter().removeObserver(this);

    // The next upload cycle finds upload off: its switches and indicators go off.
    p.setUpload(1);
    p.uploadProcess();
    ASSERT_TRUE(pump([&] { return p.Upload == 0; }));
    // Switched to upload, the download cycle clears its indicators.
    p.setDownLoad(1);
    p.setUploadStart(1);
    p.timerUpdateDownload();
    EXPECT_EQ(p.DownLoad, 0);
    EXPECT_EQ(DownLoadZ, 0);

    // A click that turns a switch off shows that direction's alert.
    p.buttons[S::kUploadStart]->setState(1);
    p.buttons[S::kUploadStart]->performClick();
    p.twins[S::kDownLoadStart]->setState(1);
    p.twins[S::kDownLoadStart]->performClick();
    const auto& shown = platform::Alert::shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].messageText, "err to start upload");
    EXPECT_EQ(
        shown[0].informativeText,
        "need to put correct address and other information in the Xelo4/Preferences.../Internet window : "
        "Upload section");
    EXPECT_EQ(shown[1].messageText, "err to start download");
    EXPECT_EQ(UploadStart, 0);
    EXPECT_EQ(DownLoadStart, 0);
}

TEST_F(WebLinkTest, ALongFieldIsCutTo255BytesInTheUploadCopyAndKeptWholeInTheSetting) {
    S& p = load();
    const std::string text = "ftp://127.0.0.1/" + std::string(600 - 16, 'a');
    type(p.UploadFTPaddress, text);
    EXPECT_EQ(UploadFTPaddressX, text);
    EXPECT_EQ(uploadCopies()->charUploadFTPaddress, text.substr(0, 255));
    // A copy taken by a cycle stays whole while the fields change.
    const auto taken = uploadCopies();
    type(p.username, "someone");
    EXPECT_EQ(taken->charusername, "");
    EXPECT_EQ(uploadCopies()->charusername, "someone");
    EXPECT_EQ(uploadCopies()->charUploadFTPaddress, text.substr(0, 255));
}

TEST_F(WebLinkTest, APendingUploadCycleDoesNothing) {
    S& p = load();
    UploadStart = 1;
    uploadComplete = 0;
    p.setUploadError(1);
    p.uploadProcess();
    EXPECT_EQ(platform::RunLoop::main().runOnce(), 0) << "nothing is handed to the main thread";
    EXPECT_EQ(p.UploadError, 1);
    EXPECT_EQ(uploadComplete, 0);
}

TEST_F(WebLinkTest, DroppedSamplesAreTheIndexAdvanceBeyondOneBlock) {
    S& p = load();
    DownLoadStart = 1;  // no address: the cycle fetches nothing but counts
    const struct { int point, drop; } kSteps[] = {{1000, 0}, {2000, 0}, {3500, 500}, {3000, 0}, {3000, 0}};
    for (const auto& step : kSteps) {
        downloadPoint = step.point;
        p.timerUpdateDownload();
        EXPECT_EQ(p.downloadDataDrop->intValue(), step.drop) << "at " << step.point;
        EXPECT_EQ(p.downloadTimePoint->intValue(), step.point);
    }
    EXPECT_EQ(downloadPointZ, 3000);
}

TEST_F(WebLinkTest, TheDownloadAddressIsTheAddressTextFollowedByTheName) {
    HttpTestServer server(servingFolder(base));
    S& p = load();
    const struct {
        std::string address, request;
    } kCases[] = {{server.url("/live/"), "GET /live/Xelo4up.txt HTTP/1.1"},
                  {server.url("/live"), "GET /liveXelo4up.txt HTTP/1.1"}};
    size_t seen = 0;
    for (const auto& c : kCases) {
        type(p.DownloadHTTPaddress, c.address);
        p.setDownLoadStart(1);
        p.timerUpdateDownload();
        ASSERT_TRUE(pump([&] { return server.requests().size() > seen; }));
        EXPECT_EQ(server.requests().at(seen).requestLine, c.request);
        seen = server.requests().size();
        ASSERT_TRUE(pump([&] { return URLController::sharedURLController().runningDownloads() == 0; }));
    }
}

TEST_F(WebLinkTest, ACycleThatStartsNoTransferOrFailsReleasesTheMarkSoUploadingGoesOn) {
    FtpTestServer server(base / "served", "xelo", "s3cret-pw");
    if (!server.running()) GTEST_SKIP() << "pyftpdlib is not installed";
    recordSamples(6000);
    ploop = 5000;
    S& p = load();
    type(p.UploadFTPaddress, server.url());
    type(p.password, "s3cret-pw");
    p.setUploadStart(1);

    // An empty user name: no connection is made and nobody is alerted.
    platform::LogCapture log;
    for (int i = 0; i < 3; ++i) p.uploadProcess();
    EXPECT_EQ(uploadComplete, 1);
    EXPECT_FALSE(fs::exists(base / "served" / "Xelo4up.txt"));
    EXPECT_TRUE(platform::Alert::shown().empty());
    EXPECT_EQ(log.text().find(" mainCFFTP"), std::string::npos);

    // A wrong password: the transfer fails and switches upload off ...
    type(p.username, "xelo");
    type(p.password, "wrong-pw");
    p.setUploadStart(1);
    p.uploadProcess();
    EXPECT_EQ(UploadStart, 0);
    EXPECT_EQ(uploadComplete, 1);
    // ... and switched on again with the right one, the next cycle uploads.
    type(p.password, "s3cret-pw");
    p.setUploadStart(1);
    p.uploadProcess();
    EXPECT_EQ(UploadStart, 1);
    ASSERT_TRUE(pump([&] { return uploadComplete == 1; }));
    EXPECT_EQ(uploadPoint, 5000);
    EXPECT_EQ(fs::file_size(base / "served" / "Xelo4up.txt"), 2200u);
    EXPECT_EQ(UploadStart, 1);
    p.uploadProcess();  // shows the cycle's index
    ASSERT_TRUE(pump([&] { return p.uploadTimePoint->intValue() == 5000 && uploadComplete == 1; }));
    EXPECT_EQ(log.text().find("s3cret-pw"), std::string::npos);
    EXPECT_EQ(log.text().find("wrong-pw"), std::string::npos);
}

TEST_F(WebLinkTest, SamplesUploadedByTheCycleComeBackAtTheSameIndexesAndPlay) {
    FtpTestServer ftp(base / "served", "xelo", "s3cret-pw");
    if (!ftp.running()) GTEST_SKIP() << "pyftpdlib is not installed";
    HttpTestServer web(servingFolder(base / "served"));
    recordFromSimulator(5000);
    ASSERT_EQ(ploop, 5000);
    ASSERT_EQ(AMSerialPort::sharedAMSerialPort().getIntFromBuffer(1, 4321), sampleAt(1, 4321));
    // What the sender holds at the indexes of the block it sends.
    std::vector<int> sentCH1, sentCH2;
    for (int i = 4001; i <= 5000; ++i) {
        sentCH1.push_back(AMSerialPort::sharedAMSerialPort().getIntFromBuffer(1, i));
        sentCH2.push_back(AMSerialPort::sharedAMSerialPort().getIntFromBuffer(2, i));
    }
    S& p = uploadingTo(ftp.url());
    const fs::path sent = base / "served" / "Xelo4up.txt";
    ASSERT_TRUE(pump([&] { return uploadPoint == 5000 && fs::exists(sent) && fs::file_size(sent) == 2200; }))
        << "the upload cycle sends the live block";
    ASSERT_TRUE(pump([&] { return p.Upload == 1 || p.UploadError == 1; }));

    // The receiving side: buffers cleared, download switched on.
    auto& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(10000);
    ploop = 3000;  // the play head, moved by the first block to the block's start
    type(p.DownloadHTTPaddress, web.url("/"));
    p.setDownLoadStart(1);
    EXPECT_EQ(UploadStart, 0);
    platform::RunLoop::main().advance(1.0);  // the download timer fetches
    ASSERT_TRUE(pump([&] { return numberOutZ == 5000; }));
    for (int i = 4001; i <= 5000; ++i) ASSERT_EQ(port.getIntFromBuffer(1, i), sentCH1[i - 4001]) << i;
    for (int i = 4001; i <= 5000; ++i) ASSERT_EQ(port.getIntFromBuffer(2, i), sentCH2[i - 4001]) << i;
    EXPECT_EQ(sentCH1[4999 - 4001], sampleAt(1, 4999));
    EXPECT_EQ(ploop, 4000);
    platform::RunLoop::main().advance(1.0);  // the previous fetch went well: OK, and play
    ASSERT_TRUE(pump([&] { return p.DownLoad == 1; }));
    EXPECT_GE(plays, 1);

    // The 10 s re-sync: the next newer block moves the play head to it.
    ploop = 2000;
    platform::RunLoop::main().advance(8.0);
    ASSERT_TRUE(pump([&] { return URLController::sharedURLController().runningDownloads() == 0; }));
    EXPECT_EQ(ploop, 2000) << "a block that is not newer is not stored";
    ploop = 5500;
    uint8_t block[kLiveBlockSize];
    recordSamples(6000);
    ASSERT_EQ(fillLiveBlock(block), 5500);
    std::ofstream(sent, std::ios::binary).write(reinterpret_cast<const char*>(block), sizeof block);
    ploop = 2000;
    platform::RunLoop::main().advance(1.0);
    ASSERT_TRUE(pump([&] { return numberOutZ == 5500 && ploop == 4500; }))
        << "ploop " << ploop.load() << " numberOutZ " << numberOutZ.load();
    platform::RunLoop::main().advance(1.0);
    EXPECT_EQ(p.downloadTimePoint->intValue(), 5500);
}

// A server trickling its answer (~120 bytes a second) and one that never answers: each
// direction keeps one transfer however long it takes, and stopping the link ends both.
TEST_F(WebLinkTest, EachDirectionRunsOneTransferAtATimeAndStoppingTheLinkEndsThem) {
    HttpTestServer trickle([](const HttpTestServer::Request&) {
        HttpTestServer::Response out;
        out.pieces.assign(400, std::string(12, ':'));
        out.pause = 0.1;
        return out;
    });
    SilentServer ftp;
    S& p = uploadingTo("ftp://127.0.0.1:" + std::to_string(ftp.port()) + "/up/");
    ASSERT_TRUE(pump([&] { return ftp.accepted() == 1; })) << "the upload cycle connects";
    EXPECT_EQ(uploadComplete, 0);

    // Switched to receiving: the upload goes on unanswered, the live fetch trickles.
    type(p.DownloadHTTPaddress, trickle.url("/"));
    p.setDownLoadStart(1);
    auto& loader = URLController::sharedURLController();
    for (int second = 0; second < 30; ++second) {
        platform::RunLoop::main().advance(1.0);
        pump([] { return false; }, 0.01);
    }
    EXPECT_EQ(loader.runningDownloads(), 1u);
    EXPECT_TRUE(loader.liveFetchRunning());
    EXPECT_LE(platform::net::Transfer::runningThreads(), 2) << "one upload, one live fetch";
    EXPECT_EQ(ftp.accepted(), 1u);

    SetInternet::stopLink();
    EXPECT_EQ(platform::net::Transfer::runningThreads(), 0) << "both transfers ended and joined";
    EXPECT_EQ(loader.runningDownloads(), 0u);
    EXPECT_EQ(uploadComplete, 1) << "a link started again may upload";
}
