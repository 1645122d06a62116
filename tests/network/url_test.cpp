// The URL loader against a small HTTP server of the test; text conversions; the request
// editor.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/network/URLController.h"
#include "desktop/network/text_conversion.h"
#include "platform/paths/paths.h"
#include "tests/network/fixture.h"
#include "tests/support/http_test_server.h"

namespace fs = std::filesystem;

namespace {
// A 2,200-byte live block carrying the index.
std::string liveBlock(int index) {
    std::string b(2200, ':');
    for (int i = 0; i < 2000; ++i) b[static_cast<size_t>(i)] = static_cast<char>(0x55);
    const std::string digits = std::to_string(index);
    b[2000] = '\n';
    b[2001] = 'T';
    b[2003] = static_cast<char>('0' + digits.size());
    b.replace(2005, digits.size(), digits);
    b[2005 + digits.size()] = '\n';
    b[2199] = '\0';
    return b;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

class UrlTest : public LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        AMSerialPort::sharedAMSerialPort().initMalloc(400000);
        numberOutZ = 0;
    }
    // Runs the main loop until the controller has no download running.
    bool finish(URLController& c) {
        return pump([&] { return c.runningDownloads() == 0; }, 20.0);
    }
    size_t handedOn() const { return count("openWebLiveXeloFileToBuffer downloadPoint"); }
};

TEST_F(UrlTest, LiveBlocksAreAssembledAcrossReadsAndHandedOnWhole) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        bool chunked;
        size_t blocks;
    };
    const std::string b1 = liveBlock(5000), b2 = liveBlock(6000);
    const std::vector<Case> cases = {
        {"1,448 + 752 bytes", {b1.substr(0, 1448), b1.substr(1448)}, false, 1},
        {"chunked 1,448 + 752", {b1.substr(0, 1448), b1.substr(1448)}, true, 1},
        {"4,400 bytes in odd pieces",
         {(b1 + b2).substr(0, 1000), (b1 + b2).substr(1000, 3000), (b1 + b2).substr(4000)},
         false,
         2},
        {"a trailing partial block is dropped", {b1 + b2.substr(0, 100)}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpTestServer server([&](const HttpTestServer::Request&) {
            HttpTestServer::Response r;
            r.pieces = c.pieces;
            r.chunked = c.chunked;
            return r;
        });
        URLController loader;
        log->clear();
        numberOutZ = 0;
        loader.saveXelo4X(server.url("/live/"), "Xelo4up.txt");
        ASSERT_TRUE(finish(loader));
        EXPECT_EQ(handedOn(), c.blocks);
        const std::string path = platform::paths::mapMacPath("/tmp/Xelo4tmp.txt");
        EXPECT_EQ(readFile(path).size(), c.blocks * 2200);
        EXPECT_EQ(loader.getNetDownStateX(), 1);
        EXPECT_NE(loader.statusLog.find("download complete"), std::string::npos);
        EXPECT_EQ(server.requests().at(0).requestLine, "GET /live/Xelo4up.txt HTTP/1.1");
    }
}

TEST_F(UrlTest, LiveAnswerLongerThan64BlocksIsAnError) {
    HttpTestServer server([](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.pieces.assign(300, liveBlock(5000));
        r.pause = 0;
        return r;
    });
    URLController loader;
    loader.saveXelo4X(server.url("/"), "big.txt");
    ASSERT_TRUE(finish(loader));
    EXPECT_EQ(loader.getNetDownStateX(), 0);
    EXPECT_LE(handedOn(), 64u);
    EXPECT_NE(loader.statusLog.find("longer than 64 blocks"), std::string::npos);
}

TEST_F(UrlTest, RedirectionToAFileIsRefused) {
    HttpTestServer server([](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.status = "302 Found";
        r.headers = {"Location: file:///etc/passwd"};
        return r;
    });
    URLController loader;
    loader.saveXelo4X(server.url("/"), "x");
    ASSERT_TRUE(finish(loader));
    EXPECT_EQ(loader.getNetDownStateX(), 0);
    EXPECT_NE(loader.statusLog.find("error <domain = 4; error = 1> detected"), std::string::npos)
        << loader.statusLog;
    EXPECT_EQ(handedOn(), 0u);
}

TEST_F(UrlTest, ProxyGetsBasicCredentialsAndTheLogNeverShowsPasswords) {
    HttpTestServer proxy([](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.pieces = {liveBlock(7000)};
        return r;
    });
    URLController loader;
    ProxyController proxySettings;
    platform::Matrix radio(platform::NSMakeRect(0, 0, 100, 20), 1, 2);
    radio.cellAtRow(0, 1)->setTag(1);
    radio.selectCellAtRow(0, 1);
    platform::TextField host({}, "127.0.0.1"), port({}, std::to_string(proxy.port())), user({}, "proxyuser"),
        password({}, "pr0xy-secret");
    proxySettings.proxyRadio = &radio;
    proxySettings.hostField = &host;
    proxySettings.portField = &port;
    proxySettings.userField = &user;
    proxySettings.passwordField = &password;
    loader.proxyController = &proxySettings;
    loader.saveXelo4X("http://webuser:w3b-secret@live.example.invalid/", "Xelo4up.txt");
    ASSERT_TRUE(finish(loader));
    ASSERT_EQ(proxy.requests().size(), 1u);
    const auto request = proxy.requests()[0];
    EXPECT_EQ(request.requestLine, "GET http://live.example.invalid/Xelo4up.txt HTTP/1.1");
    EXPECT_EQ(request.header("Proxy-Authorization"), "Basic cHJveHl1c2VyOnByMHh5LXNlY3JldA==");
    EXPECT_EQ(handedOn(), 1u);
    for (const char* secret : {"pr0xy-secret", "w3b-secret", "webuser"}) {
        EXPECT_EQ(loader.statusLog.find(secret), std::string::npos) << secret;
        EXPECT_EQ(log->text().find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(loader.statusLog.find("http://live.example.invalid/Xelo4up.txt: "), std::string::npos);
}

TEST_F(UrlTest, SaveOfAServerRootWritesUrlLoadInThePrivateTemporaryFolder) {
    HttpTestServer server([](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.pieces = {liveBlock(8000)};
        return r;
    });
    URLController loader;
    platform::TextField address({}, server.url("/"));
    loader.urlTextField = &address;
    loader.save(nullptr);
    ASSERT_TRUE(finish(loader));
    const std::string expected = (platform::paths::temporaryFolder() / "urlLoad").string();
    EXPECT_STREQ(CstrTmpName, expected.c_str());
    EXPECT_EQ(readFile(expected).size(), 2200u);

    // saveXelo4 writes beside it, never into the root folder.
    NSStringToC(server.url("/data/old.dat"), CstrInputName);
    loader.saveXelo4();
    ASSERT_TRUE(finish(loader));
    EXPECT_EQ(std::string(CstrTmpName), (platform::paths::temporaryFolder() / "old.dat").string());
}

TEST(UrlNames, FileNamesAndDisplayedAddresses) {
    const std::pair<const char*, const char*> names[] = {
        {"http://h/", "urlLoad"},
        {"http://h", "urlLoad"},
        {"http://h/a/b.txt", "b.txt"},
        {"http://h/a/b/", "b"},
        {"http://h/a/..", "urlLoad"},
        {"http://h/.", "urlLoad"},
        {"http://h/x.txt?q=/etc/passwd", "x.txt"},
    };
    for (auto [url, name] : names) EXPECT_EQ(fileNameForURL(url), name) << url;
    EXPECT_EQ(displayURL("ftp://u:p@host:21/dir/"), "ftp://host:21/dir/");
    EXPECT_EQ(displayURL("http://host/a@b"), "http://host/a@b");
}

TEST(TextConversion, AtMost255BytesNeverSplittingACharacter) {
    char out[256];
    const std::string ascii(300, 'a');
    NSStringToC(ascii, out);
    EXPECT_EQ(std::string(out), ascii.substr(0, 255));
    std::string accents;
    for (int k = 0; k < 200; ++k) accents += "\xc3\xa9";  // 2 bytes each
    NSStringToC("a" + accents, out);
    EXPECT_EQ(std::strlen(out), 255u) << "1 + 127 whole characters";
    NSStringToC(accents, out);
    EXPECT_EQ(std::strlen(out), 254u) << "the 128th character does not fit whole";
    NSStringToC("ok\xff\xfe!", out);
    EXPECT_STREQ(out,
                 "ok?"
                 "?!")
        << "bytes that are not UTF-8 become ?";
    show("%s=%d", "n", 42);
    const std::string shown = outCHARX;
    const int shownLength = length;
    EXPECT_EQ(shown, "n=42");
    EXPECT_EQ(shownLength, 4);
    unsigned char pascal[256];
    pascal[0] = 5;
    std::memcpy(pascal + 1, "hello", 5);
    char c[256];
    EXPECT_EQ(PtoCstr2(pascal, c), c + 5);
    EXPECT_STREQ(c, "hello");
}

TEST(TextConversion, EachThreadConvertsInItsOwnBuffer) {
    std::atomic<int> wrong{0};
    auto work = [&](char letter) {
        for (int k = 0; k < 2000; ++k) {
            show("%c%c%c", letter, letter, letter);
            const int n = length;
            if (outCHARX[0] != letter || n != 3) ++wrong;
        }
    };
    std::thread a(work, 'a'), b(work, 'b');
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(MessageEditor, HeadersAreNamedFreshAndTheRequestCarriesThem) {
    MessageController m;
    m.addHeader(nullptr);
    m.addHeader(nullptr);
    m.addHeader(nullptr);
    EXPECT_EQ(m.headerOrder, (std::vector<std::string>{"Header", "Header 0", "Header 1"}));
    EXPECT_EQ(m.tableView_objectValueForTableColumn("Value", 1), "Value");
    m.tableView_setObjectValue("Accept", "Header", 0);
    m.tableView_setObjectValue("text/plain", "Value", 0);
    const auto r = m.requestForURL("http://h/");
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.httpVersion, "HTTP/1.1");
    ASSERT_EQ(r.headers.size(), 3u);
    EXPECT_EQ(r.headers[0], (std::pair<std::string, std::string>{"Accept", "text/plain"}));
}

TEST_F(UrlTest, BackgroundHandleHandsItsEventsToTheRequestingThread) {
    HttpTestServer server([](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.pieces = {"abc", "defgh"};
        return r;
    });
    URLController loader;
    platform::TextField address({}, server.url("/page"));
    platform::Matrix method(platform::NSMakeRect(0, 0, 200, 20), 1, 2);
    method.cellAtRow(0, 0)->setTitle("CFStream");
    method.cellAtRow(0, 1)->setTitle("URLAccess");
    method.selectCellAtRow(0, 1);
    loader.urlTextField = &address;
    loader.sourceRadio = &method;
    loader.URLpathStringX = server.url("/page");
    loader.go(nullptr);
    ASSERT_TRUE(pump([&] { return loader.statusLog.find("Finished loading") != std::string::npos; }, 10.0));
    EXPECT_NE(loader.statusLog.find("Received "), std::string::npos);
    EXPECT_EQ(loader.statusLog.find("Load failed"), std::string::npos);

    // "CFStream" only shows the status.
    method.selectCellAtRow(0, 0);
    loader.go(nullptr);
    ASSERT_TRUE(finish(loader));
    EXPECT_NE(loader.statusLog.find("read 8 bytes"), std::string::npos) << loader.statusLog;
}

// An answer that does not end is kept only up to the limit: the load stops and says why.
TEST_F(UrlTest, ABackgroundLoadPastItsLimitStopsAndFails) {
    HttpTestServer server([](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.pieces.assign(400, std::string(1000, 'x'));
        r.chunked = true;
        r.pause = 0.001;
        return r;
    });
    const size_t limit = URLAccessHandle::resourceLimit();
    URLAccessHandle::resourceLimit() = 10000;
    URLController loader;
    platform::Matrix method(platform::NSMakeRect(0, 0, 200, 20), 1, 2);
    method.cellAtRow(0, 1)->setTitle("URLAccess");
    method.selectCellAtRow(0, 1);
    loader.sourceRadio = &method;
    loader.URLpathStringX = server.url("/endless");
    loader.go(nullptr);
    const bool failed = pump([&] { return loader.statusLog.find("Load failed") != std::string::npos; }, 10.0);
    URLAccessHandle::resourceLimit() = limit;
    ASSERT_TRUE(failed) << loader.statusLog;
    EXPECT_NE(loader.statusLog.find("Load failed - the answer is longer than 10000 bytes: the load is stopped"),
              std::string::npos);
    EXPECT_EQ(loader.statusLog.find("Finished loading"), std::string::npos);
    EXPECT_TRUE(pump([] { return platform::net::Transfer::runningThreads() == 0; }, 5.0))
        << "the transfer is stopped, not left running";
}

// A download to a file from a server that never ends stops at the limit, says so and
// removes its part file; the status log of its reads keeps only its newest lines.
TEST_F(UrlTest, ADownloadToAFilePastItsLimitStopsAndRemovesItsFile) {
    HttpTestServer server([](const HttpTestServer::Request&) {
        HttpTestServer::Response r;
        r.pieces.assign(2000, std::string(1000, 'x'));
        r.chunked = true;
        r.pause = 0.001;
        return r;
    });
    const long limit = URLController::downloadLimit();
    URLController::downloadLimit() = 50000;
    URLController loader;
    platform::TextField address({}, server.url("/endless.dat"));
    loader.urlTextField = &address;
    loader.save(nullptr);
    const bool done = finish(loader);
    URLController::downloadLimit() = limit;
    ASSERT_TRUE(done);
    EXPECT_NE(loader.statusLog.find("error occurred: the answer is longer than 50000 bytes: the download is "
                                    "stopped and its file removed"),
              std::string::npos)
        << loader.statusLog;
    EXPECT_EQ(loader.statusLog.find("download complete"), std::string::npos);
    EXPECT_FALSE(fs::exists(platform::paths::temporaryFolder() / "endless.dat"));
    EXPECT_TRUE(pump([] { return platform::net::Transfer::runningThreads() == 0; }, 5.0))
        << "the transfer is stopped, not left running";
}

TEST(UrlStatus, TheStatusLogKeepsItsNewestLinesWithinItsLimit) {
    URLController loader;
    platform::TextView view;
    loader.statusTextView = &view;
    const std::string url = "http://h/endless";
    for (int n = 0; n < 60000; ++n) loader.appendStatusString("read " + std::to_string(n) + " bytes", url);
    EXPECT_LE(loader.statusLog.size(), URLController::kMaxStatusBytes);
    EXPECT_GT(loader.statusLog.size(), URLController::kMaxStatusBytes / 4);
    EXPECT_EQ(loader.statusLog.rfind("http://h/endless: read 59999 bytes\n"),
              loader.statusLog.size() - std::strlen("http://h/endless: read 59999 bytes\n"));
    EXPECT_EQ(loader.statusLog.find("http://h/endless: read 0 bytes\n"), std::string::npos);
    EXPECT_EQ(loader.statusLog.rfind("http://h/endless: ", 0), 0u) << "whole lines only";
    EXPECT_EQ(view.string(), loader.statusLog);
}
