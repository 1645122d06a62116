// The FTP client against Debian's pyftpdlib, started by the test on a free port.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/bitrev.h"
#include "desktop/acquisition/globals.h"
#include "desktop/network/ftp.h"
#include "desktop/network/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "tests/support/ftp_test_server.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The upload source: 2,200 bytes that carry no sample index of 1000 or more.
std::string uploadTemplate() {
    std::string t(2200, ':');
    t.replace(0, 2000, std::string(2000, '\x80'));
    t[2000] = '\n';
    t[2001] = 'T';
    t[2003] = '1';
    t[2005] = '0';
    t[2006] = '\n';
    t[2199] = '\0';
    return t;
}
}  // namespace

class FtpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base = testFolder("ftp-test");
        fs::create_directories(base / "local");
        server = std::make_unique<FtpTestServer>(base / "served", "xelo", "s3cret-pw");
        if (!server->running()) GTEST_SKIP() << "pyftpdlib is not installed";
        source = base / "local" / "Xelo4up.txt";
        std::ofstream(source, std::ios::binary) << uploadTemplate();
        AMSerialPort::sharedAMSerialPort().initMalloc(10000);
        for (int i = 0; i < 6000; ++i) {
            AMSerialPort::sharedAMSerialPort().putIntToBuffer(1, i, 4 * (i % 100));
            AMSerialPort::sharedAMSerialPort().putIntToBuffer(2, i, -4 * (i % 50));
        }
        firsttimemainCFFTP = 1;
        UploadStart = 1;
        upComplete = 0;
        uploadComplete = 0;
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(base);
    }
    // One transfer, run to its end on this thread's run loop.
    std::string run(int mode, const std::string& url, const char* password = "s3cret-pw") {
        platform::LogCapture log;
        firsttimemainCFFTP = 1;
        mainCFFTP(mode, url.c_str(), source.c_str(), "xelo", password, source.c_str());
        return log.text();
    }
    fs::path base, source;
    std::unique_ptr<FtpTestServer> server;
};

TEST_F(FtpTest, UploadSendsTheLiveBlockOfTheNewestSamples) {
    ploop = 5000;
    const std::string out = run(kFTPUpload, server->url());
    SCOPED_TRACE(out);
    const std::string sent = readFile(server->folder() / "Xelo4up.txt");
    ASSERT_EQ(sent.size(), 2200u);
    EXPECT_EQ(sent[2003], '4');
    EXPECT_EQ(sent[2004], ':');
    EXPECT_EQ(sent.substr(2005, 4), "5000");
    EXPECT_EQ(sent[2009], '\n');
    for (size_t k = 2010; k <= 2198; ++k) ASSERT_EQ(sent[k], ':') << k;
    EXPECT_EQ(sent[2199], '\0');
    // Samples 4001..5000, coded as the live block codes them.
    for (int i = 0; i < 1000; ++i) {
        const int sample = 4 * ((4001 + i) % 100);
        ASSERT_EQ(static_cast<uint8_t>(sent[static_cast<size_t>(i)]),
                  bitRevRev8MK(static_cast<unsigned>(sample / 4 + 128)))
            << i;
    }
    EXPECT_EQ(uploadPoint.load(), 5000);
    EXPECT_EQ(ploopRockNet.load(), 4001);
    EXPECT_EQ(getNetUpState(), 1);
    EXPECT_EQ(uploadComplete.load(), 1);
    EXPECT_NE(out.find("write Brain data"), std::string::npos);
    EXPECT_NE(out.find("ploopRockNet uploadPoint : 5000\n"), std::string::npos);
    EXPECT_NE(out.find("\nUpload complete\n"), std::string::npos);
    EXPECT_EQ(out.find("s3cret-pw"), std::string::npos);
}

TEST_F(FtpTest, BelowOneThousandSamplesTheTemplateGoesUnchanged) {
    ploop = 999;
    run(kFTPUpload, server->url());
    EXPECT_EQ(readFile(server->folder() / "Xelo4up.txt"), uploadTemplate());
}

TEST_F(FtpTest, WrongPasswordSetsTheErrorStateAndStopsTheUpload) {
    ploop = 5000;
    const std::string out = run(kFTPUpload, server->url(), "wrong");
    EXPECT_EQ(getNetUpState(), 0);
    EXPECT_EQ(UploadStart.load(), 0);
    EXPECT_EQ(firsttimemainCFFTP.load(), 0) << "set again by the error, cleared when the call returns";
    EXPECT_NE(out.find("CFReadStreamGetError returned (4, "), std::string::npos) << out;
    EXPECT_EQ(out.find("wrong"), std::string::npos);
}

TEST_F(FtpTest, DownloadIntoTheWorkingFolderAndListing) {
    std::ofstream(server->folder() / "remote.bin", std::ios::binary) << std::string(70000, 'r');
    fs::create_directories(server->folder() / "sub");
    const fs::path before = fs::current_path();
    fs::current_path(base / "local");
    const std::string out = run(kFTPDownload, server->url("remote.bin"));
    fs::current_path(before);
    EXPECT_EQ(readFile(base / "local" / "remote.bin"), std::string(70000, 'r'));
    EXPECT_NE(out.find("destinationURL " + (base / "local").string() + "/\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nDownload complete\n"), std::string::npos);

    platform::LogCapture log;
    EXPECT_FALSE(MySimpleDownload(server->url("remote.bin"), (base / "local").string(), "", ""));
    EXPECT_EQ(log.text(), "Download destination must be a directory.\n");
}

TEST_F(FtpTest, ListingArrivingInPiecesPrintsEveryEntryOnce) {
    // Enough long names that the listing reaches the client cut mid-line.
    constexpr int kFiles = 1500;
    for (int k = 0; k < kFiles; ++k)
        std::ofstream(server->folder() / ("entry-" + std::to_string(k) + std::string(60, 'x') + ".txt")) << k;
    platform::LogCapture log;
    ASSERT_TRUE(MySimpleDirectoryListing(server->url(), "xelo", "s3cret-pw"));
    ftpThreadLoop().run();  // a stream client stops it at the end
    const std::string out = log.text();
    EXPECT_NE(out.find("Listing complete\n"), std::string::npos);
    for (int k = 0; k < kFiles; k += 97) {
        const std::string name = " entry-" + std::to_string(k) + std::string(60, 'x') + ".txt\n";
        const size_t at = out.find(name);
        EXPECT_NE(at, std::string::npos) << k;
        EXPECT_EQ(at, out.rfind(name)) << k << " printed once";
    }
    size_t lines = 0;
    for (size_t at = out.find(".txt\n"); at != std::string::npos; at = out.find(".txt\n", at + 1)) ++lines;
    EXPECT_EQ(lines, static_cast<size_t>(kFiles));
}

TEST(FtpListing, LinesParseIntoColumns) {
    FTPListEntry e;
    ASSERT_TRUE(parseListLine("-rw-r--r--   1 xelo     staff        2200 Dec 17 23:59 Xelo4up.txt\r", e));
    EXPECT_EQ(e.mode, "-rw-r--r--");
    EXPECT_EQ(e.owner, "xelo");
    EXPECT_EQ(e.size, 2200);
    EXPECT_EQ(e.time, "23:59");
    EXPECT_EQ(e.name, "Xelo4up.txt");
    ASSERT_TRUE(parseListLine("lrwxrwxrwx 1 a b 7 Jan  2  2024 my link -> target file", e));
    EXPECT_EQ(e.date, "01/02/24");
    EXPECT_EQ(e.name, "my link");
    EXPECT_EQ(e.link, "target file");
    EXPECT_FALSE(parseListLine("total 12", e));
    platform::LogCapture log;
    MyPrintDirectoryListing(e);
    EXPECT_EQ(log.text(),
              "lrwxrwxrwx          a        b        7   01/02/24 00:00 my link -> target file\n");
}
