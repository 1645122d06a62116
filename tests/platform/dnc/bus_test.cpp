// Tests on a real session bus. CI has none, so the outer test runs this program again
// under dbus-run-session, where the inner tests (skipped otherwise) run.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dnc/dnc.h"
#include "platform/foundation/log.h"
#include "tests/support/private_bus.h"

extern char** environ;

using namespace platform;

namespace {

constexpr const char* kInner = "XELO_DNC_BUS_INNER";

bool inner() { return std::getenv(kInner) != nullptr; }

std::string levelsTool() { return std::string(XELO_BINARY_DIR) + "/tools/xelo-levels/xelo-levels"; }

// A child process whose standard output and error are read line by line.
class Child {
  public:
    explicit Child(std::vector<std::string> args) {
        int out[2], err[2];
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int r = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(r, 0) << args[0];
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            wait();
        }
        close(out_);
        close(err_);
    }
    // Reads until the stream holds a line containing `text` or the stream ends (or 20 s).
    bool waitFor(bool stderrStream, const std::string& text) {
        std::string& buf = stderrStream ? errText_ : outText_;
        int fd = stderrStream ? err_ : out_;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (buf.find(text) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, int(left.count())) <= 0) return false;
            char chunk[512];
            ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0) return buf.find(text) != std::string::npos;
            buf.append(chunk, size_t(n));
        }
        return true;
    }
    std::string readAll() {
        char chunk[512];
        ssize_t n;
        while ((n = read(out_, chunk, sizeof chunk)) > 0) outText_.append(chunk, size_t(n));
        return outText_;
    }
    int wait() {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& errText() const { return errText_; }

  private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    std::string outText_, errText_;
};

DistributedNotification level(const std::string& symbol, double value) {
    return {"Xelo Level Changed Notification", symbol, {{"Xelo Symbol", symbol}, {"New Level", value}}};
}

}  // namespace

TEST(DncSessionBus, BusTestsPassUnderTheirOwnSessionBus) {
    if (inner()) GTEST_SKIP() << "this is the inner run";
    if (!std::filesystem::exists("/usr/bin/dbus-run-session")) GTEST_SKIP() << "dbus-run-session missing";
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    setenv(kInner, "1", 1);
    Child run({"/usr/bin/dbus-run-session", "--", self, "--gtest_filter=DncBus.*"});
    unsetenv(kInner);
    std::string out = run.readAll();
    int status = run.wait();
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 4 tests"), std::string::npos) << out;
}

TEST(DncBus, AnotherProcessReceivesTheLevelAsADoubleWithBothKeys) {
    if (!inner()) GTEST_SKIP() << "runs under dbus-run-session only";
    DistributedNotificationCenter center;
    ASSERT_TRUE(center.useSessionBus());
    Child listener({levelsTool(), "--raw", "--count", "2", "--timeout", "20"});
    ASSERT_TRUE(listener.waitFor(true, "listening")) << listener.errText();
    center.post(level("peakLV", 3.5));
    center.post(level("peakLF", double(0.1f)));
    EXPECT_EQ(listener.wait(), 0);
    EXPECT_EQ(listener.readAll(),
              "object=peakLV \"New Level\"=(d)3.5 \"Xelo Symbol\"=(s)peakLV\n"
              "object=peakLF \"New Level\"=(d)0.10000000149011612 \"Xelo Symbol\"=(s)peakLF\n");
}

TEST(DncBus, AFilteredObserverReceivesOnlyItsSymbol) {
    if (!inner()) GTEST_SKIP() << "runs under dbus-run-session only";
    DistributedNotificationCenter center;
    ASSERT_TRUE(center.useSessionBus());
    Child listener({levelsTool(), "--count", "1", "--timeout", "20", "BS3V0"});
    ASSERT_TRUE(listener.waitFor(true, "listening")) << listener.errText();
    center.post(level("peakLV", 1));
    center.post(level("BS3V01", 5));
    center.post(level("BS3V0", 2.25));
    center.post(level("peakRV", 4));
    EXPECT_EQ(listener.wait(), 0);
    EXPECT_EQ(listener.readAll(), "BS3V0 2.25\n");
}

TEST(DncBus, OwnPostsComeBackAndMalformedSignalsAreIgnored) {
    if (!inner()) GTEST_SKIP() << "runs under dbus-run-session only";
    DistributedNotificationCenter center;
    ASSERT_TRUE(center.useSessionBus());
    std::mutex m;
    std::condition_variable cv;
    std::vector<DistributedNotification> got;
    int me = 0;
    center.addObserver(&me, "Xelo Level Changed Notification", std::nullopt,
                       [&](const DistributedNotification& n) {
                           std::lock_guard lock(m);
                           got.push_back(n);
                           cv.notify_all();
                       });
    // Wrong body shapes from another process; dbus-send has finished writing when it exits.
    Child bad1({"/usr/bin/dbus-send", "--session", "--type=signal", kDncPath,
                std::string(kDncInterface) + "." + kDncMember, "string:Xelo Level Changed Notification"});
    EXPECT_EQ(bad1.wait(), 0);
    Child bad2({"/usr/bin/dbus-send", "--session", "--type=signal", kDncPath,
                std::string(kDncInterface) + "." + kDncMember, "string:Xelo Level Changed Notification",
                "string:peakLV", "dict:string:string:New Level,3.5"});
    EXPECT_EQ(bad2.wait(), 0);
    Child poster({levelsTool(), "--post", "peakRV", "-2.5"});
    EXPECT_EQ(poster.wait(), 0);
    center.post(level("peakLV", 7));
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return got.size() >= 2; }));
    ASSERT_EQ(got[0].object, "peakRV");
    EXPECT_EQ(std::get<double>(got[0].userInfo.at("New Level")), -2.5);
    EXPECT_EQ(got[1].object, "peakLV");
    EXPECT_EQ(std::get<double>(got[1].userInfo.at("New Level")), 7.0);
}

TEST(DncBus, TheToolReportsNoBusAsAFailure) {
    if (!inner()) GTEST_SKIP() << "runs under dbus-run-session only";
    std::string saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/xelo-bus", 1);
    Child poster({levelsTool(), "--post", "peakLV", "1"});
    setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    EXPECT_EQ(poster.wait(), 1);
}

// The session bus goes away under a running program: the loss is told once, posts are
// dropped meanwhile, and once a bus is there again the levels reach it.
TEST(DncLostBus, ALostBusIsToldOnceAndPostingGoesOnOnceABusIsBack) {
    if (inner()) GTEST_SKIP() << "the outer run has it";
    auto first = std::make_unique<PrivateBus>();
    if (!first->start()) GTEST_SKIP() << "no dbus-daemon";
    auto sender = makeSessionBusDncTransport([](const DistributedNotification&) {}, 0.2);
    ASSERT_TRUE(sender);
    sender->post(level("peakLV", 1));

    platform::LogCapture log;
    ::kill(first->pid, SIGTERM);
    first->pid = 0;  // ended here, so never signalled again
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (log.text().find("cannot post") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        sender->post(level("peakLV", 2));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (int i = 0; i < 200; ++i) sender->post(level("peakLV", i));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 200; ++i) sender->post(level("peakLV", i));  // retries find no bus
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(log.text(), "cannot post"), 1u) << log.text();

    PrivateBus second;
    ASSERT_TRUE(second.start());
    std::mutex m;
    std::vector<std::string> heard;
    auto listener = makeSessionBusDncTransport([&](const DistributedNotification& n) {
        std::lock_guard lock(m);
        heard.push_back(n.object);
    });
    ASSERT_TRUE(listener);
    bool arrived = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!arrived && std::chrono::steady_clock::now() < until) {
        sender->post(level("peakRV", 3));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard lock(m);
        arrived = std::find(heard.begin(), heard.end(), "peakRV") != heard.end();
    }
    EXPECT_TRUE(arrived);
    EXPECT_EQ(count(log.text(), "posting again"), 1u) << log.text();
    EXPECT_EQ(count(log.text(), "cannot post"), 1u) << log.text();
    listener.reset();
    sender.reset();
}
