// Run-loop file sources, the TCP listener and streams, and the service directories.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/net/service.h"
#include "platform/net/socket.h"
#include "platform/net/transfer.h"
#include "tests/support/test_output.h"

using namespace platform;
using namespace platform::net;
namespace fs = std::filesystem;

namespace {
bool pumpUntil(RunLoop& loop, const std::function<bool()>& done, double seconds = 3.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        loop.runOnce(kDefaultRunLoopMode, 0.005);
    }
    return true;
}

fs::path freshFolder(const std::string& name) {
    fs::path p = testFolder() / name;
    fs::remove_all(p);
    return p;
}
}  // namespace

TEST(FileSource, RunsWhileReadyPausesWithNoEventsAndStopsWhenInvalidated) {
    RunLoop loop;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int calls = 0;
    auto source = loop.addFileSource(fds[0], POLLIN, [&](FileSource&, short ready) {
        EXPECT_TRUE(ready & POLLIN);
        ++calls;
    });
    loop.runOnce();
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    loop.runOnce();
    loop.runOnce();
    EXPECT_EQ(calls, 2) << "level-triggered: once per turn while readable";
    source->setEvents(0);
    loop.runOnce();
    EXPECT_EQ(calls, 2);
    source->setEvents(POLLIN);
    source->invalidate();
    loop.runOnce();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(loop.fileSourceCount(), 0u);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(FileSource, WaitingLoopWakesForReadinessAndForPerformedWork) {
    RunLoop loop;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    bool read = false;
    loop.addFileSource(fds[0], POLLIN, [&](FileSource& s, short) {
        read = true;
        s.invalidate();
    });
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        [[maybe_unused]] auto n = ::write(fds[1], "x", 1);
    });
    const auto start = std::chrono::steady_clock::now();
    while (!read) loop.runOnce(kDefaultRunLoopMode, 2.0);
    writer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    bool performed = false;
    loop.addFileSource(fds[0], POLLIN, [](FileSource&, short) {});
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.perform([&] { performed = true; });
    });
    const auto again = std::chrono::steady_clock::now();
    while (!performed) loop.runOnce(kDefaultRunLoopMode, 2.0);
    other.join();
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::seconds(1));
    ::close(fds[0]);
    ::close(fds[1]);
}

class StreamsTest : public ::testing::Test {
  protected:
    // A listener and a client pair connected to it, both on `loop`.
    void connectPair() {
        ASSERT_EQ(listener.start(loop,
                                 [this](auto socket, auto address) {
                                     server = streamsOnSocket(socket);
                                     peerAddress = address;
                                 }),
                  Listener::Status::Ok);
        ASSERT_GT(listener.port(), 0);
        client = connectStreams("127.0.0.1", listener.port());
        ASSERT_TRUE(client.input && client.output);
        for (Stream* s :
             {static_cast<Stream*>(client.input.get()), static_cast<Stream*>(client.output.get())}) {
            s->setDelegate([this](Stream& st, StreamEvent e) { events.emplace_back(&st, e); });
            s->scheduleInRunLoop(loop);
            s->open();
        }
        ASSERT_TRUE(pumpUntil(loop, [&] { return server.input != nullptr; }));
        for (Stream* s :
             {static_cast<Stream*>(server.input.get()), static_cast<Stream*>(server.output.get())}) {
            s->setDelegate([this](Stream& st, StreamEvent e) { events.emplace_back(&st, e); });
            s->scheduleInRunLoop(loop);
            s->open();
        }
        ASSERT_TRUE(pumpUntil(loop, [&] { return opened() == 4; }));
    }
    int countOf(StreamEvent e, Stream* s = nullptr) const {
        int n = 0;
        for (auto& [st, ev] : events) n += ev == e && (!s || s == st);
        return n;
    }
    int opened() const { return countOf(StreamEvent::OpenCompleted); }

    RunLoop loop;
    Listener listener;
    StreamPair server, client;
    std::vector<uint8_t> peerAddress;
    std::vector<std::pair<Stream*, StreamEvent>> events;
};

TEST_F(StreamsTest, BytesFlowEndIsReportedAndThePeerAddressIsKnown) {
    connectPair();
    EXPECT_FALSE(peerAddress.empty());
    const uint8_t hello[5] = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(client.output->write(hello, 5), 5);
    ASSERT_TRUE(
        pumpUntil(loop, [&] { return countOf(StreamEvent::HasBytesAvailable, server.input.get()) > 0; }));
    EXPECT_TRUE(server.input->hasBytesAvailable());
    uint8_t buf[16];
    EXPECT_EQ(server.input->read(buf, sizeof buf), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 5), "hello");
    // One report per readiness: none more without new bytes.
    const int reports = countOf(StreamEvent::HasBytesAvailable, server.input.get());
    for (int k = 0; k < 5; ++k) loop.runOnce();
    EXPECT_EQ(countOf(StreamEvent::HasBytesAvailable, server.input.get()), reports);

    client = {};  // released: the socket closes
    ASSERT_TRUE(pumpUntil(
        loop, [&] { return countOf(StreamEvent::HasBytesAvailable, server.input.get()) > reports; }));
    EXPECT_EQ(server.input->read(buf, sizeof buf), 0);
    EXPECT_EQ(server.input->status(), StreamStatus::AtEnd);
    ASSERT_TRUE(
        pumpUntil(loop, [&] { return countOf(StreamEvent::EndEncountered, server.input.get()) == 1; }));
}

TEST_F(StreamsTest, WritesTakeWhatFitsAndSpaceIsReportedAgain) {
    connectPair();
    std::vector<uint8_t> big(8 << 20, 7);
    long total = 0, n;
    while ((n = server.output->write(big.data(), big.size())) > 0) total += n;
    EXPECT_EQ(n, 0) << "a full connection takes nothing, without failing";
    EXPECT_LT(total, static_cast<long>(big.size()));
    EXPECT_FALSE(server.output->hasSpaceAvailable());
    const int before = countOf(StreamEvent::CanAcceptBytes, server.output.get());
    std::vector<uint8_t> sink(1 << 20);
    long drained = 0;
    pumpUntil(loop, [&] {
        long r = client.input->read(sink.data(), sink.size());
        if (r > 0) drained += r;
        return countOf(StreamEvent::CanAcceptBytes, server.output.get()) > before;
    });
    EXPECT_GT(countOf(StreamEvent::CanAcceptBytes, server.output.get()), before);
    EXPECT_TRUE(server.output->hasSpaceAvailable());
}

TEST_F(StreamsTest, AClosedPortReportsAnError) {
    connectPair();
    const uint16_t port = listener.port();
    listener.stop();
    loop.runOnce();
    auto refused = connectStreams("127.0.0.1", port);
    refused.input->setDelegate([this](Stream& s, StreamEvent e) { events.emplace_back(&s, e); });
    refused.input->scheduleInRunLoop(loop);
    refused.input->open();
    ASSERT_TRUE(
        pumpUntil(loop, [&] { return countOf(StreamEvent::ErrorOccurred, refused.input.get()) == 1; }));
    EXPECT_EQ(refused.input->status(), StreamStatus::Error);
    EXPECT_NE(refused.input->error(), 0);
    EXPECT_FALSE(connectStreams("127.0.0.1", 0).input);
}

TEST(Listener, NoSocketIsReportedAsSuch) {
    RunLoop loop;
    Listener listener;
    Listener::failSocketCreationForTesting(1);
    EXPECT_EQ(listener.start(loop, {}), Listener::Status::NoSocket);
    EXPECT_FALSE(listener.isListening());
    EXPECT_EQ(listener.start(loop, {}), Listener::Status::Ok);
}

// ---- Loopback directory ---------------------------------------------------------------------

class LoopbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = freshFolder("dir");
        setServiceDirectory(makeLoopbackDirectory(folder.string(), 0.2));
        RunLoop::bindMainThread();
    }
    void TearDown() override {
        setServiceDirectory(nullptr);
        fs::remove_all(folder);
    }
    std::shared_ptr<NetService> publish(const std::string& name, int port) {
        auto s = std::make_shared<NetService>("local", "_nuvix._tcp.", name, port);
        s->scheduleInRunLoop(loop);
        s->delegate.didPublish = [this](NetService& p) { publishedNames.push_back(p.name()); };
        s->delegate.didNotPublish = [this](NetService&, int e) { errors.push_back(e); };
        s->publish();
        return s;
    }
    void writeEntry(const std::string& file, const std::string& text) {
        fs::create_directories(folder);
        ::chmod(folder.c_str(), 0700);
        std::ofstream(folder / file) << text;
    }
    fs::path folder;
    RunLoop loop;
    std::vector<std::string> publishedNames;
    std::vector<int> errors;
};

TEST_F(LoopbackTest, PublishBrowseResolveAndWithdraw) {
    auto a = publish("Studio", 5001);
    auto b = publish("Studio", 5002);
    ASSERT_TRUE(pumpUntil(loop, [&] { return publishedNames.size() == 2; }));
    EXPECT_EQ(publishedNames, (std::vector<std::string>{"Studio", "Studio (2)"}));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    NetServiceBrowser browser;
    std::vector<std::string> found, removed;
    browser.delegate.didFindService = [&](auto& s, bool) { found.push_back(s->name()); };
    browser.delegate.didRemoveService = [&](auto& s, bool) { removed.push_back(s->name()); };
    loop.perform([&] { browser.searchForServicesOfType("_nuvix._tcp.", "local."); });
    ASSERT_TRUE(pumpUntil(loop, [&] { return found.size() == 2; }));

    auto other = std::make_shared<NetService>("local.", "_nuvix._tcp.", "Studio (2)");
    other->scheduleInRunLoop(loop);
    bool resolved = false;
    other->delegate.didResolveAddress = [&](NetService&) { resolved = true; };
    other->resolveWithTimeout(1.0);
    ASSERT_TRUE(pumpUntil(loop, [&] { return resolved; }));
    EXPECT_EQ(other->port(), 5002);
    EXPECT_EQ(other->hostName(), "127.0.0.1");

    b->stop();
    ASSERT_TRUE(pumpUntil(loop, [&] { return removed.size() == 1; }));
    EXPECT_EQ(removed[0], "Studio (2)");
    a.reset();  // releasing withdraws too
    ASSERT_TRUE(pumpUntil(loop, [&] { return removed.size() == 2; }));
}

TEST_F(LoopbackTest, EmptyNameIsTheHostNameAndBadArgumentsAreRefused) {
    auto named = publish("", 5003);
    auto refused = publish("x", 0);
    ASSERT_TRUE(pumpUntil(loop, [&] { return publishedNames.size() == 1 && errors.size() == 1; }));
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(publishedNames[0], std::string(host).substr(0, 63));
    EXPECT_EQ(errors[0], kNetServicesBadArgumentError);
}

TEST_F(LoopbackTest, MalformedEntriesAreSkippedWithOneLogLineEach) {
    const std::string good = "name=Good\ntype=_nuvix._tcp.\ndomain=local.\nport=5004\n";
    writeEntry("good.service", good);
    writeEntry("big.service", good + std::string(1100, '#'));
    writeEntry("longname.service",
               "name=" + std::string(64, 'n') + "\ntype=_nuvix._tcp.\ndomain=local.\nport=1\n");
    writeEntry("utf8.service", "name=\xff\xfe\ntype=_nuvix._tcp.\ndomain=local.\nport=1\n");
    writeEntry("port0.service", "name=P0\ntype=_nuvix._tcp.\ndomain=local.\nport=0\n");
    writeEntry("port70000.service", "name=P7\ntype=_nuvix._tcp.\ndomain=local.\nport=70000\n");
    writeEntry("portword.service", "name=PW\ntype=_nuvix._tcp.\ndomain=local.\nport=12ab\n");
    writeEntry("multibyte.service", "name=\xc3\xa9\xc3\xa9\ntype=_nuvix._tcp.\ndomain=local.\nport=5005\n");
    LogCapture log;
    NetServiceBrowser browser;
    std::vector<std::string> found;
    browser.delegate.didFindService = [&](auto& s, bool) { found.push_back(s->name()); };
    loop.perform([&] { browser.searchForServicesOfType("_nuvix._tcp.", "local"); });
    ASSERT_TRUE(pumpUntil(loop, [&] { return found.size() == 2; }));
    for (int k = 0; k < 3; ++k) loop.runOnce(kDefaultRunLoopMode, 0.25);  // rescans
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Good", "\xc3\xa9\xc3\xa9"}));
    const std::string text = log.text();
    for (const char* file : {"big", "longname", "utf8", "port0", "port70000", "portword"}) {
        const std::string line = std::string("skipped the malformed entry ") + file + ".service";
        EXPECT_EQ(text.find(line), text.rfind(line)) << file << " logged once";
        EXPECT_NE(text.find(line), std::string::npos) << file;
    }
}

TEST_F(LoopbackTest, AFolderOpenToOthersIsNotUsed) {
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0777);
    LogCapture log;
    auto open = publish("Open", 5006);
    ASSERT_TRUE(pumpUntil(loop, [&] { return errors.size() == 1; }));
    EXPECT_TRUE(publishedNames.empty());
    EXPECT_NE(log.text().find("is not a private folder"), std::string::npos);
}

// ---- Avahi ----------------------------------------------------------------------------------

// Runs only where an Avahi daemon answers (for example inside a private network namespace).
TEST(Avahi, PublishAndBrowseThroughTheDaemon) {
    std::string reason;
    auto avahi = makeAvahiDirectory(&reason);
    if (!avahi) GTEST_SKIP() << "no Avahi daemon: " << reason;
    setServiceDirectory(std::move(avahi));
    RunLoop loop;
    auto s = std::make_shared<NetService>("local", "_nuvix._tcp.", "Xelo Avahi Test", 5007);
    s->scheduleInRunLoop(loop);
    std::string published;
    s->delegate.didPublish = [&](NetService& p) { published = p.name(); };
    s->publish();
    ASSERT_TRUE(pumpUntil(
        loop, [&] { return !published.empty(); }, 10.0));
    NetServiceBrowser browser;
    bool found = false;
    browser.delegate.didFindService = [&](auto& f, bool) { found = found || f->name() == published; };
    loop.perform([&] { browser.searchForServicesOfType("_nuvix._tcp.", "local."); });
    EXPECT_TRUE(pumpUntil(
        loop, [&] { return found; }, 10.0));
    browser.stop();
    s.reset();
    setServiceDirectory(nullptr);
}

// ---- Transfers ------------------------------------------------------------------------------

TEST(Transfer, ReleasingARunningTransferEndsItsThread) {
    // A server that accepts and never answers: the transfer waits until it is let go.
    RunLoop loop;
    Listener silent;
    std::vector<std::shared_ptr<Socket>> held;
    ASSERT_EQ(silent.start(loop, [&](auto socket, auto) { held.push_back(socket); }), Listener::Status::Ok);
    int events = 0;
    auto transfer = Transfer::start(
        Transfer::Kind::HttpGet, "http://127.0.0.1:" + std::to_string(silent.port()) + "/", {},
        [&](Transfer&, StreamEvent) { ++events; }, &loop);
    ASSERT_TRUE(pumpUntil(loop, [&] { return !held.empty(); }));
    EXPECT_EQ(Transfer::runningThreads(), 1);
    transfer.reset();
    EXPECT_EQ(Transfer::runningThreads(), 0);
    for (int k = 0; k < 5; ++k) loop.runOnce();
    EXPECT_EQ(events, 0) << "no event after the release";
}

TEST(Transfer, OnlyHttpAndHttpsAreFetched) {
    RunLoop loop;
    bool failed = false;
    auto transfer = Transfer::start(
        Transfer::Kind::HttpGet, "file:///etc/hostname", {},
        [&](Transfer&, StreamEvent e) { failed = failed || e == StreamEvent::ErrorOccurred; }, &loop);
    ASSERT_TRUE(pumpUntil(loop, [&] { return failed; }));
    EXPECT_EQ(transfer->errorDomain(), kTransferDomainCurl);
    uint8_t b[8];
    EXPECT_EQ(transfer->read(b, sizeof b), 0);
}
