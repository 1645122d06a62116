// Printing through the printing system: a scheduler of the test's own (a private folder, a
// local socket) with a file-backed queue that keeps the job's PDF, a stopped queue, and a
// scheduler with no queue. A brain note with a rectangle, a circle and a text area is
// printed; the kept page has the note's paper size and shows each graphic where the note
// has it (checked on the page rendered by pdftoppm). Skipped, with the reason, only where
// no scheduler can start or poppler's tools are missing; under CI (CI set), which installs
// both, that fails instead.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "desktop/editor/Xelo4TextArea.h"
#include "desktop/editor/printing.h"
#include "platform/appkit/alert.h"
#include "platform/print/cups_backend.h"
#include "platform/quartz/canvas2d.h"
#include "tests/editor/canvas_fixture.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;
namespace print = platform::print;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Skips the test with the reason, or fails it under CI, which has what it needs installed.
#define SKIP_OR_FAIL_IN_CI(why)                 \
    do {                                        \
        if (std::getenv("CI")) FAIL() << (why); \
        GTEST_SKIP() << (why);                  \
    } while (false)

// A scheduler in a folder of its own, listening on a local socket only; stopped with the
// object. The socket is in a short folder of its own under /tmp: the scheduler's Listen line
// takes no path with a space, and a socket's path is at most 107 bytes.
class PrivateScheduler {
  public:
    // printersConf: the queues, in the scheduler's printers.conf form.
    PrivateScheduler(fs::path dir, const std::string& printersConf) : dir_(std::move(dir)) {
        fs::remove_all(dir_);
        // The scheduler runs its backend as a user of its own, who must reach the folder
        // through the test process's folder: that one is opened for passing through, not
        // for listing.
        std::error_code ec;
        fs::permissions(testFolder(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                        ec);
        char socketDir[] = "/tmp/xelo-cups-XXXXXX";
        if (::mkdtemp(socketDir) == nullptr) {
            why_ = "no folder for the scheduler's socket under /tmp";
            return;
        }
        socketDir_ = socketDir;
        for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "state", "log", "out", "lib/backend"})
            fs::create_directories(dir_ / sub);
        // The scheduler's programs are the system's, but for one backend of the test's own
        // that copies a job to the file its device URI names ("xelofile:PATH").
        for (const char* sub : {"filter", "daemon", "notifier", "monitor", "cgi-bin", "driver"})
            if (fs::exists(fs::path("/usr/lib/cups") / sub))
                fs::create_directory_symlink(fs::path("/usr/lib/cups") / sub, dir_ / "lib" / sub);
        const fs::path backend = dir_ / "lib/backend/xelofile";
        std::ofstream(backend)
            << "#!/bin/sh\n"
               "if [ $# -eq 0 ]; then echo 'file xelofile \"Unknown\" \"Xelo test file\"'; exit 0; fi\n"
               "out=${DEVICE_URI#xelofile:}\n"
               "if [ $# -ge 6 ]; then cat \"$6\" > \"$out\"; else cat > \"$out\"; fi\n";
        fs::permissions(backend, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
        // The jobs run as the scheduler's user: the output folder is theirs to write.
        fs::permissions(dir_ / "out", fs::perms::all);
        fs::permissions(dir_ / "spool", fs::perms::all);
        fs::permissions(dir_ / "spool/tmp", fs::perms::all);
        const std::string d = dir_.string();
        std::ofstream(dir_ / "etc/cupsd.conf") << "Listen " << socket() << "\n"
                                               << "LogLevel warn\nBrowsing Off\nWebInterface No\n"
                                                  "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                                                  "  Allow all\n</Location>\n";
        std::ofstream(dir_ / "etc/cups-files.conf")
            << "ServerRoot " << d << "/etc\nRequestRoot " << d << "/spool\nTempDir " << d
            << "/spool/tmp\nCacheDir " << d << "/cache\nStateDir " << d << "/state\nErrorLog " << d
            << "/log/error_log\nAccessLog " << d << "/log/access_log\nPageLog " << d
            << "/log/page_log\nServerBin " << d << "/lib\nSystemGroup root\n";
        std::ofstream(dir_ / "etc/printers.conf") << printersConf;
        const char* cupsd = "/usr/sbin/cupsd";
        if (::access(cupsd, X_OK) != 0) {
            why_ = "the printing system's scheduler (/usr/sbin/cupsd) is not installed";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            const std::string conf = d + "/etc/cupsd.conf", files = d + "/etc/cups-files.conf";
            ::execl(cupsd, cupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 200 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!ready()) why_ = "the scheduler did not start: " + readAll(dir_ / "log/error_log");
    }
    ~PrivateScheduler() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        std::error_code ignored;
        if (!socketDir_.empty()) fs::remove_all(socketDir_, ignored);
    }
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    // Empty when it runs, else why not.
    const std::string& whyNot() const { return why_; }
    std::string socket() const { return (socketDir_ / "cups.sock").string(); }
    const fs::path& dir() const { return dir_; }

  private:
    bool ready() const {
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) != 0) return false;
        return fs::exists(socket()) && print::CupsBackend::ifSchedulerAnswers(socket()) != nullptr;
    }
    fs::path dir_;
    fs::path socketDir_;
    pid_t pid_ = -1;
    std::string why_;
};

std::string queue(const std::string& name, const std::string& uri, const char* state, bool isDefault) {
    const std::string tag = isDefault ? "DefaultPrinter" : "Printer";
    return "<" + tag + " " + name + ">\nInfo " + name + "\nDeviceURI " + uri + "\nState " + state +
           "\nAccepting Yes\nShared No\n</" + tag + ">\n";
}

// Waits for the queue's file to hold a whole PDF.
std::string waitForPDF(const fs::path& file) {
    for (int i = 0; i < 300; ++i) {
        const std::string bytes = readAll(file);
        if (bytes.find("%%EOF") != std::string::npos) return bytes;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return readAll(file);
}

class CupsPrinting : public CanvasTest {
  protected:
    fs::path folder;
    void SetUp() override {
        CanvasTest::SetUp();
        folder = testOutputFolder("editor") / "cups";
        print::forgetLastChoice();
        platform::Alert::clearShown();
    }
    void TearDown() override {
        print::setBackend(nullptr);
        CanvasTest::TearDown();
    }
};

}  // namespace

TEST_F(CupsPrinting, ANotePrintsAsItsPageOnAQueueOfTheSchedulersOwn) {
    if (!programInstalled("pdftoppm") || !programInstalled("pdfinfo"))
        SKIP_OR_FAIL_IN_CI("poppler's pdftoppm and pdfinfo are not installed");
    const fs::path out = folder / "run" / "out" / "page.pdf";
    PrivateScheduler cups(folder / "run", queue("XeloFile", "xelofile:" + out.string(), "Idle", true) +
                                              queue("XeloStopped", "xelofile:/dev/null", "Stopped", false));
    if (!cups.whyNot().empty()) SKIP_OR_FAIL_IN_CI(cups.whyNot());
    auto backend = print::CupsBackend::ifSchedulerAnswers(cups.socket());
    ASSERT_TRUE(backend);
    print::setBackend(backend);

    const auto list = backend->destinations();
    ASSERT_EQ(list.size(), 2u);
    for (const print::Destination& d : list) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.isDefault, d.name == "XeloFile");
        EXPECT_EQ(d.accepting, d.name == "XeloFile");
    }

    // A red rectangle, a blue circle and a text area of large black blocks, in the note's
    // flipped coordinates (the page adds its left and top margins, 72 and 90).
    addRect(20, 20, 160, 100);
    auto circle = std::make_shared<Xelo4Circle>();
    circle->setBounds({260, 20, 140, 140});
    circle->setFillColor(platform::Color{0, 0, 1, 1});
    circle->setDrawsFill(true);
    document.insertGraphic(circle, document.graphics().size());
    auto text = std::make_shared<Xelo4TextArea>();
    text->setBounds({20, 220, 300, 80});
    text->setContents(platform::AttributedString("\u2588\u2588\u2588\u2588",
                                                 {"Helvetica", 48, platform::Color{0, 0, 0, 1}}));
    document.insertGraphic(text, document.graphics().size());

    ASSERT_TRUE(printDocument(document, "Xelo print test", nullptr)) << logged();
    const std::string pdf = waitForPDF(out);
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-") << readAll(cups.dir() / "log/error_log");

    int status = -1;
    const std::string info = runCommand("pdfinfo " + shellQuoted(out.string()) + " 2>&1", status);
    EXPECT_NE(info.find("Page size:       612 x 792 pts"), std::string::npos) << info;
    const fs::path png = folder / "page";
    runCommand("pdftoppm -r 72 -png -singlefile " + shellQuoted(out.string()) + " " +
                   shellQuoted(png.string()) + " 2>&1",
               status);
    auto page = platform::readPNG(png.string() + ".png");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->width, 612);
    ASSERT_EQ(page->height, 792);
    auto near = [](std::array<uint8_t, 4> p, int r, int g, int b) {
        return std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
    };
    EXPECT_TRUE(near(page->at(72 + 100, 90 + 70), 255, 0, 0));      // the rectangle
    EXPECT_TRUE(near(page->at(72 + 330, 90 + 90), 0, 0, 255));      // the circle's centre
    EXPECT_TRUE(near(page->at(72 + 262, 90 + 22), 255, 255, 255));  // outside the circle, inside its box
    int dark = 0;
    for (int y = 90 + 220; y < 90 + 300; ++y)
        for (int x = 72 + 20; x < 72 + 320; ++x) dark += near(page->at(x, y), 0, 0, 0);
    EXPECT_GT(dark, 500);                              // the text's blocks
    EXPECT_TRUE(near(page->at(5, 5), 255, 255, 255));  // the margin

    // A stopped queue takes no job: a failure with its reason, never a printed page.
    const print::Result stopped =
        backend->printPDF({"XeloStopped"}, platform::Data(pdf.data(), pdf.size()), {}, "t");
    EXPECT_FALSE(stopped.printed);
    EXPECT_NE(stopped.error.find("stopped"), std::string::npos) << stopped.error;
    const print::Result missing =
        backend->printPDF({"NoSuchQueue"}, platform::Data(pdf.data(), pdf.size()), {}, "t");
    EXPECT_FALSE(missing.printed);
}

TEST_F(CupsPrinting, NoQueueOrNoSchedulerPrintsNothing) {
    std::string gone;
    {
        PrivateScheduler cups(folder / "empty", "");
        gone = cups.socket();
        if (!cups.whyNot().empty()) SKIP_OR_FAIL_IN_CI(cups.whyNot());
        auto backend = print::CupsBackend::ifSchedulerAnswers(cups.socket());
        ASSERT_TRUE(backend);
        print::setBackend(backend);
        EXPECT_TRUE(backend->destinations().empty());
        EXPECT_FALSE(printDocument(document, "Untitled", nullptr));
        ASSERT_FALSE(platform::Alert::shown().empty());
        EXPECT_EQ(platform::Alert::shown().back().messageText, "No printer is set up.");
        EXPECT_NE(logged().find("Nothing printed: no printer is set up"), std::string::npos);
    }
    // The scheduler gone: nothing answers at its socket.
    EXPECT_EQ(print::CupsBackend::ifSchedulerAnswers(gone), nullptr);
    print::CupsBackend orphan(gone);
    EXPECT_TRUE(orphan.destinations().empty());
    const print::Result r = orphan.printPDF({"XeloFile"}, platform::Data("%PDF-", 5), {}, "t");
    EXPECT_FALSE(r.printed);
    EXPECT_EQ(r.error, "The printing system does not answer.");
}
