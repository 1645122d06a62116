// The peer link on the main run loop: a private loopback service folder, a fake desktop
// (a test peer that connects to the phone, or a published listener the phone connects to),
// the records both ways, the waiting panel and its list, the opening and end sequences and
// every failure alert.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "phone/core/Picker.h"
#include "phone/screens/PulviWiViewController.h"
#include "platform/net/service.h"
#include "platform/net/socket.h"
#include "tests/phone/fixture.h"
#include "tests/support/phone_peer.h"

using namespace pulvane;
namespace net = platform::net;

namespace {

// Counts the posts of notifications whose names start with a prefix, in order.
class Posts {
  public:
    explicit Posts(std::string prefix) : prefix_(std::move(prefix)) {
        platform::NotificationCenter::defaultCenter().addObserver(this, "", [this](const platform::Notification& n) {
            if (n.name.starts_with(prefix_)) names.push_back(n.name);
        });
    }
    ~Posts() { platform::NotificationCenter::defaultCenter().removeObserver(this); }
    std::vector<std::string> names;

  private:
    std::string prefix_;
};

// A desktop the phone connects to: a listener published under a name; the connection it
// accepts is played by a test peer (blocking reads and writes from the test).
class FakeDesktop {
  public:
    explicit FakeDesktop(const std::string& name) {
        listener_.start(platform::RunLoop::main(), [this](std::shared_ptr<net::Socket> s, std::vector<uint8_t>) {
            const int fd = ::dup(s->fd());
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            peer.adopt(fd);
            ++accepted;
        });
        service_ = std::make_shared<net::NetService>("local", "_nuvix._tcp.", name, listener_.port());
        service_->publish();
    }
    void withdraw() { service_->stop(); }
    PhonePeer peer;
    int accepted = 0;

  private:
    net::Listener listener_;
    std::shared_ptr<net::NetService> service_;
};

// A directory whose resolves never answer (a desktop that went quiet), so that a choice
// stays pending; publishing and browsing as the loopback directory does.
class SilentResolves : public net::DirectoryBackend {
  public:
    explicit SilentResolves(std::unique_ptr<net::DirectoryBackend> inner) : inner_(std::move(inner)) {}
    const char* name() const override { return "silent resolves"; }
    std::unique_ptr<Handle> publish(const net::ServiceEntry& e, platform::RunLoop& loop, PublishDone done) override {
        return inner_->publish(e, loop, std::move(done));
    }
    std::unique_ptr<Handle> browse(const std::string& type, const std::string& domain, platform::RunLoop& loop,
                                   BrowseEvent event) override {
        return inner_->browse(type, domain, loop, std::move(event));
    }
    std::unique_ptr<Handle> resolve(const net::ServiceEntry&, platform::RunLoop&, ResolveDone) override {
        return std::make_unique<Handle>();
    }

  private:
    std::unique_ptr<net::DirectoryBackend> inner_;
};

}  // namespace

class LinkTest : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        net::setServiceDirectory(net::makeLoopbackDirectory((folder_ / "services").string(), 0.25));
        AppDelegate::hooks().setupAudioViewController = [this](AppDelegate&, float) { ++audioPanels; };
    }
    void TearDown() override {
        app.reset();
        net::Listener::failSocketCreationForTesting(0);
        net::setServiceDirectory(nullptr);
        PhoneTest::TearDown();
    }
    void launch() {
        app = AppDelegate::loadMainInterface();
        phone::Application::shared().finishLaunching();
    }
    // Main-loop turns (no virtual time passes) until the condition holds.
    bool pump(const std::function<bool()>& done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (platform::RunLoop::main().runOnce() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Virtual time for the list's rescans and timers, with turns between.
    void tick(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            platform::RunLoop::main().advance(0.05);
            platform::RunLoop::main().runOnce();
        }
    }
    BrowserViewController* list() const { return app->_picker ? app->_picker->bvc() : nullptr; }
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        if (list())
            for (auto& s : list()->services()) names.push_back(s->name());
        return names;
    }
    const std::string& lastAlert() const { return phone::Screen::main().alertHistory().back().title; }
    bool alerted(const std::string& title) const {
        for (auto& a : phone::Screen::main().alertHistory())
            if (a.title == title) return true;
        return false;
    }
    // A desktop connecting to the phone's own published service.
    bool connectDesktop(PhonePeer& peer) {
        return pump([&] { return app->_picker && !app->_picker->gameName().empty(); }) && peer.find() &&
               peer.connect() && pump([&] { return app->isConnected(); });
    }

    std::unique_ptr<AppDelegate> app;
    int audioPanels = 0;
};

TEST_F(LinkTest, ListeningPublishesThePhoneAndShowsTheWaitingPanel) {
    launch();
    ASSERT_TRUE(app->_window);
    EXPECT_EQ(app->_window->frame(), phone::CGRectMake(0, 370, 320, 130));
    ASSERT_TRUE(pump([&] { return app->_picker && !app->_picker->gameName().empty(); }));
    EXPECT_EQ(app->_picker->gameName(), "Pulvane on " + net::computerName());
    EXPECT_EQ(app->_picker->superview(), app->_window.get());
    EXPECT_EQ(app->_picker->waitingLabel()->text(), "Waiting for Mac Pulvane Connection:");
    EXPECT_TRUE(app->isListening());
    EXPECT_EQ(audioPanels, 0);
    // The phone's own service is found by its own list but never listed.
    tick(0.5);
    EXPECT_TRUE(listed().empty());
    ASSERT_TRUE(list()->ownEntry());
    EXPECT_EQ(list()->ownEntry()->name(), app->_picker->gameName());
    phone::Screen::main().writePNG(testOutputPath("phone", "link-waiting.png"));
}

TEST_F(LinkTest, ADesktopConnectingOpensTheLinkInOrder) {
    launch();
    Posts posts("need");
    PhonePeer desktop;
    ASSERT_TRUE(connectDesktop(desktop));
    EXPECT_EQ(lastAlert(), "Connection started!");
    EXPECT_EQ(phone::Screen::main().alertHistory().back().buttons, (std::vector<std::string>{"Continue"}));
    EXPECT_EQ(app->_picker, nullptr);
    EXPECT_FALSE(app->isListening());
    EXPECT_FALSE(app->_window->isVisible());
    EXPECT_EQ(posts.names, (std::vector<std::string>{
                               "needneedcreateButtonBarXNotification", "needneedcreateButtonBar1XNotification",
                               "needneedcreateButtonBar2XNotification", "needneedcreateButtonBar3XNotification",
                               "needneedcreateButtonBar4XNotification", "needAudiodeallocNotification"}));
    EXPECT_EQ(audioPanels, 1);
    // The phone is no longer published.
    PhonePeer late;
    EXPECT_FALSE(late.find(0.5));
}

TEST_F(LinkTest, RecordsFromTheDesktopFillTheReceiveTables) {
    launch();
    PhonePeer desktop;
    ASSERT_TRUE(connectDesktop(desktop));
    Posts releases("needUpdate");
    // A record in two reads is handled once, after the second.
    const phonelink::Record set3 = phonelink::makeRecord(0x13, 200, 255, nullptr);
    ASSERT_TRUE(desktop.sendBytes(set3.data(), 30));
    pump([] { return false; }, 0.2);
    EXPECT_EQ(bY[2], 0);
    ASSERT_TRUE(desktop.sendBytes(set3.data() + 30, 38));
    ASSERT_TRUE(pump([] { return bY[2] == 200; }));
    EXPECT_EQ(BSModeA, 0);
    EXPECT_EQ(BSModeB, 0);
    EXPECT_EQ(std::memcmp(bXA, set3.data(), 68), 0);

    // A release of 3 marks it and posts its (lower-case) notification.
    ASSERT_TRUE(desktop.sendRecord(0x23, 0, 254));
    ASSERT_TRUE(pump([&] { return releases.names.size() == 1; }));
    EXPECT_EQ(releases.names[0], "needUpdateunselectNO3imageNotification");
    EXPECT_EQ(buY[2], 1);
    EXPECT_EQ(BSModeA, 0);
    EXPECT_EQ(BSModeB, 1);  // nibble 2

    // The desktop's block fills bYb and leaves the user's selection alone.
    BSModeA = 1;
    BSModeB = 2;
    uint8_t block[64];
    for (int i = 0; i < 64; ++i) block[i] = static_cast<uint8_t>(i * 3);
    ASSERT_TRUE(desktop.sendRecord(224, 0, 255, block));
    ASSERT_TRUE(pump([] { return bYb[63] == 189; }));
    EXPECT_EQ(std::memcmp(bYb, block, 64), 0);
    EXPECT_EQ(BSModeA, 1);
    EXPECT_EQ(BSModeB, 2);

    // Set records of index 0 below the block: bXA, and for nibbles 1..8 the selection.
    const struct {
        int MSG1;
        int A, B;  // the selection afterwards
    } rows[] = {
        {0x30, 0, 2},  // nibble 3: CHANNEL 2
        {0x80, 1, 3},  // nibble 8: COHERENCE 3
        {0x00, 1, 3},  // nibble 0: left alone
        {0x90, 1, 3},  // nibble 9: left alone
        {0xd0, 1, 3},  // nibble 13: left alone
    };
    uint8_t other[64];
    std::memset(other, 7, sizeof other);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.MSG1);
        ASSERT_TRUE(desktop.sendRecord(row.MSG1, 9, 255, other));
        ASSERT_TRUE(pump([&] { return bXA[1] == row.MSG1 && bXA[4] == 7; }));
        EXPECT_EQ(BSModeA, row.A);
        EXPECT_EQ(BSModeB, row.B);
        EXPECT_EQ(bYb[0], 0) << "only blocks fill bYb";
        bXA[4] = 0;
    }
    // A flag that is neither press nor release changes only bXA (and the selection).
    ASSERT_TRUE(desktop.sendRecord(0x15, 99, 17));
    ASSERT_TRUE(pump([] { return bXA[3] == 17; }));
    EXPECT_EQ(bY[4], 0);
}

TEST_F(LinkTest, RecordsToTheDesktopCarryTheSelectionValueAndText) {
    launch();
    PhonePeer desktop;
    ASSERT_TRUE(connectDesktop(desktop));
    AppDelegate& shared = AppDelegate::sharedAppDelegate();
    const struct {
        int mode, index, value;
        int MSG1, MSG2;
    } rows[] = {
        {0, 4, 10, 0x14, 10},     // CHANNEL 0
        {7, 4, 10, 0x84, 10},     // COHERENCE 3
        {0, 1, 300, 0x11, 255},   // limited above
        {0, 1, -5, 0x11, 0},      // and below
        {-1, 2, 1, 0x12, 1},      // a negative mode as 0
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.MSG1);
        shared.activateViewNewX(row.mode, row.index, row.value);
        auto r = desktop.readRecord(2.0);
        ASSERT_TRUE(r);
        EXPECT_EQ((*r)[1], row.MSG1);
        EXPECT_EQ((*r)[2], row.MSG2);
        EXPECT_EQ((*r)[3], 255);
    }
    shared.deactivateViewNewX(3, 6, 1);
    auto release = desktop.readRecord(2.0);
    ASSERT_TRUE(release);
    EXPECT_EQ((*release)[1], 0x46);
    EXPECT_EQ((*release)[3], 254);

    // Texts: up to 63 bytes go as they are; a longer one is cut at a character boundary.
    const std::string long70(70, 'x');
    const std::string accentAtTheCut = std::string(62, 'a') + "\u00e9z";  // é spans bytes 62 and 63
    const struct {
        std::string text;
        std::string sent;
    } texts[] = {
        {"hello", "hello"},
        {std::string(63, 'y'), std::string(63, 'y')},
        {long70, std::string(63, 'x')},
        {accentAtTheCut, std::string(62, 'a')},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text.size());
        std::snprintf(CstrA, sizeof CstrA, "%s", t.text.c_str());
        platform::NotificationCenter::defaultCenter().post("needsendTextNotification", nullptr);
        auto r = desktop.readRecord(2.0);
        ASSERT_TRUE(r);
        EXPECT_EQ((*r)[1], 9);
        EXPECT_EQ((*r)[2], 0);
        EXPECT_EQ((*r)[3], 255);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->data() + 4), t.sent.size()), t.sent);
        for (size_t i = 4 + t.sent.size(); i < 67; ++i) EXPECT_EQ((*r)[i], 0) << i;
        EXPECT_EQ((*r)[67], t.sent.size());
        EXPECT_EQ(phonelink::textOfBlock(r->data() + 4), t.sent);
    }
}

TEST_F(LinkTest, WithoutALinkEveryWriterReturnsQuietly) {
    useWifiONX = 0;
    launch();
    EXPECT_FALSE(app->_window);
    EXPECT_EQ(audioPanels, 1);  // the panel comes at once without the link
    AppDelegate::sharedAppDelegate().activateViewNewX(0, 1, 1);
    std::snprintf(CstrA, sizeof CstrA, "hello");
    platform::NotificationCenter::defaultCenter().post("needsendTextNotification", nullptr);
    EXPECT_TRUE(phone::Screen::main().alertHistory().empty());
}

TEST_F(LinkTest, TheDesktopEndingTheLinkIsToldAndThePhoneListensAgain) {
    launch();
    PhonePeer desktop;
    ASSERT_TRUE(connectDesktop(desktop));
    bY[4] = 33;
    desktop.close();
    ASSERT_TRUE(pump([&] { return lastAlert() == "Peer Disconnected!"; }));
    EXPECT_EQ(phone::Screen::main().topAlert()->buttons(), (std::vector<std::string>{"Continue"}));
    EXPECT_EQ(bY[4], 33);  // the tables survive
    EXPECT_FALSE(app->isListening());
    ASSERT_TRUE(phone::Screen::main().topAlert()->tapButtonTitled("Continue"));
    EXPECT_TRUE(app->isListening());
    EXPECT_FALSE(app->_inStream);
    PhonePeer again;
    EXPECT_TRUE(connectDesktop(again));
}

TEST_F(LinkTest, FailuresShowTheirAlertAndSetTheLinkUpAgain) {
    // No socket: the alert only; its dismissal tries again.
    net::Listener::failSocketCreationForTesting(1);
    launch();
    EXPECT_EQ(lastAlert(), "Failed creating server");
    EXPECT_EQ(phone::Screen::main().alertHistory().back().message, "Check your networking configuration.");
    EXPECT_EQ(phone::Screen::main().alertHistory().back().buttons, (std::vector<std::string>{"OK"}));
    EXPECT_FALSE(app->isListening());
    phone::Screen::main().topAlert()->tapButtonTitled("OK");
    EXPECT_TRUE(app->isListening());

    // A chosen peer that gives no streams (never resolved): the alert, and listening again at once.
    auto unresolved = std::make_shared<net::NetService>("local", "_nuvix._tcp.", "Nowhere");
    ASSERT_TRUE(pump([&] { return list() != nullptr; }));
    app->browserViewController_didResolveInstance(*list(), unresolved);
    EXPECT_EQ(lastAlert(), "Failed connecting to server");
    EXPECT_TRUE(app->isListening());

    // A peer that resets the connection: reading (or writing) fails.
    PhonePeer desktop;
    ASSERT_TRUE(connectDesktop(desktop));
    desktop.close(/*reset=*/true);
    ASSERT_TRUE(pump([&] {
        AppDelegate::sharedAppDelegate().activateViewNewX(0, 1, 1);
        return alerted("Failed reading data from peer") || alerted("Failed sending data to peer") ||
               alerted("Peer Disconnected!");
    }));
    EXPECT_TRUE(alerted("Failed reading data from peer") || alerted("Failed sending data to peer")) << lastAlert();
    EXPECT_TRUE(app->isListening());
}

TEST_F(LinkTest, ASecondPeerIsClosedAtOnceAndABurstIsReadSixtyFourRecordsAnEvent) {
    launch();
    ASSERT_TRUE(pump([&] { return app->_picker && !app->_picker->gameName().empty(); }));
    PhonePeer first, second;
    ASSERT_TRUE(first.find());
    ASSERT_TRUE(first.connect());
    ASSERT_TRUE(second.connect(first.port()));  // both wait in the listener's queue
    ASSERT_TRUE(pump([&] { return app->isConnected(); }));
    EXPECT_TRUE(second.sawEnd(2.0));

    Posts releases("needUpdate");
    constexpr int kCount = 10000;
    std::vector<uint8_t> burst;
    for (int i = 0; i < kCount; ++i) {
        const phonelink::Record r = phonelink::makeRecord(0x10 + 1 + i % 15, i % 256, 254, nullptr);
        burst.insert(burst.end(), r.begin(), r.end());
    }
    first.sendInBackground(burst);
    size_t most = 0;
    ASSERT_TRUE(pump(
        [&] {
            const size_t before = releases.names.size();
            platform::RunLoop::main().runOnce();
            most = std::max(most, releases.names.size() - before);
            return releases.names.size() == static_cast<size_t>(kCount);
        },
        60));
    EXPECT_TRUE(first.waitSent());
    EXPECT_LE(most, 64u);
    EXPECT_GT(most, 1u);
    EXPECT_EQ(bXA[2], (kCount - 1) % 256);
}

TEST_F(LinkTest, ThePhoneConnectsToAPeerItChoosesInTheList) {
    FakeDesktop zeta("zeta desktop"), alpha("Alpha Desktop"), beta("beta desktop");
    launch();
    ASSERT_TRUE(pump([&] { return app->_picker && !app->_picker->gameName().empty(); }));
    ASSERT_TRUE(pump([&] {
        tick(0.05);
        return listed().size() == 3;
    }));
    // Sorted by name without regard to case; the phone's own entry is not among them.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Alpha Desktop", "beta desktop", "zeta desktop"}));
    phone::TableView* table = list()->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), "beta desktop");
    phone::Screen::main().writePNG(testOutputPath("phone", "link-list.png"));

    // A withdrawn desktop leaves the list.
    zeta.withdraw();
    ASSERT_TRUE(pump([&] {
        tick(0.05);
        return listed().size() == 2;
    }));

    // Choosing a row resolves it and connects; the spinner waits for a second first.
    ASSERT_TRUE(list()->selectServiceNamed("beta desktop"));
    EXPECT_TRUE(list()->currentResolve());
    EXPECT_FALSE(list()->needsActivityIndicator());
    ASSERT_TRUE(pump([&] { return app->isConnected(); }));
    EXPECT_EQ(beta.accepted, 1);
    EXPECT_EQ(alpha.accepted, 0);
    EXPECT_EQ(lastAlert(), "Connection started!");
    AppDelegate::sharedAppDelegate().activateViewNewX(0, 14, 200);
    auto r = beta.peer.readRecord(2.0);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[1], 0x1e);
    EXPECT_EQ((*r)[2], 200);
}

TEST_F(LinkTest, TheListsRulesOwnNameSpinnerWithdrawalAndCancel) {
    net::setServiceDirectory(
        std::make_unique<SilentResolves>(net::makeLoopbackDirectory((folder_ / "quiet").string(), 0.25)));
    launch();
    ASSERT_TRUE(pump([&] { return app->_picker && !app->_picker->gameName().empty(); }));
    // A list of its own, fed by hand, answering to the application's delegate.
    BrowserViewController b("", false, false);
    b.setDelegate(app.get());
    b.view()->setFrame(phone::CGRectMake(0, 0, 320, 200));
    auto service = [](const std::string& name) { return std::make_shared<net::NetService>("local", "_nuvix._tcp.", name); };
    auto mine = service("Pulvane on here"), desk = service("Desk"), other = service("another");
    b.setOwnName("");  // as the panel is before the publication
    b.netServiceBrowser_didFindService(mine, true);
    b.netServiceBrowser_didFindService(desk, true);
    b.netServiceBrowser_didFindService(other, false);
    auto names = [&] {
        std::vector<std::string> out;
        for (auto& s : b.services()) out.push_back(s->name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"another", "Desk", "Pulvane on here"}));
    // The own name known only later takes the own service out.
    b.setOwnName("Pulvane on here");
    EXPECT_EQ(names(), (std::vector<std::string>{"another", "Desk"}));
    EXPECT_EQ(b.ownEntry(), mine);

    // A resolve pending for a second shows the spinner on its row.
    b.tableView()->tapRow({0, 1});
    ASSERT_EQ(b.currentResolve(), desk);
    tick(0.9);
    EXPECT_FALSE(b.needsActivityIndicator());
    tick(0.2);
    EXPECT_TRUE(b.needsActivityIndicator());
    auto* spinner = dynamic_cast<phone::ActivityIndicatorView*>(b.tableView()->cellForRowAtIndexPath({0, 1})->accessoryView());
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->frame().size, (phone::Size{20, 20}));
    EXPECT_EQ(b.tableView()->cellForRowAtIndexPath({0, 0})->accessoryView(), nullptr);
    // The service withdrawn while being resolved stops the resolve and leaves the list.
    b.netServiceBrowser_didRemoveService(desk, false);
    EXPECT_EQ(b.currentResolve(), nullptr);
    EXPECT_FALSE(b.needsActivityIndicator());
    EXPECT_EQ(names(), (std::vector<std::string>{"another"}));

    // A name wider than the panel is cut at its end.
    b.netServiceBrowser_didFindService(service("A desktop program with a very long name indeed, wider than the panel"), false);
    b.view()->layoutIfNeeded();
    const std::string shown = b.tableView()->cellForRowAtIndexPath({0, 0})->textLabel()->displayedText();
    EXPECT_TRUE(shown.ends_with("\u2026")) << shown;

    // An empty list takes no selection.
    b.netServiceBrowser_didRemoveService(other, true);
    b.netServiceBrowser_didRemoveService(b.services()[0], false);
    EXPECT_EQ(b.tableView()->numberOfRowsInSection(0), 0);

    // Cancel sets the link up again: a new listener and panel.
    app->viewWiDisappear();
    b.cancelAction();
    EXPECT_TRUE(app->isListening());
    EXPECT_TRUE(app->_window->isVisible());
    EXPECT_EQ(app->_picker->superview(), app->_window.get());
}

TEST_F(LinkTest, TheLinkScreenShowsTheOneLinksPanelAndLeavesAConnectionAlone) {
    launch();
    ASSERT_TRUE(pump([&] { return app->_picker && !app->_picker->gameName().empty(); }));
    auto screen = std::make_shared<PulviWiViewController>();
    EXPECT_EQ(screen->title(), "Pulvi Wi connection");
    // While listening: the same listener, the panel in a new link window.
    TCPServer* server = app->_server.get();
    app->viewWiDisappear();
    screen->viewWillAppear(false);
    EXPECT_EQ(app->_server.get(), server);
    EXPECT_TRUE(app->_window->isVisible());
    EXPECT_EQ(app->_picker->superview(), app->_window.get());
    EXPECT_FALSE(AppDelegate::sharedAppDelegate().isListening()) << "the shared object never listens";
    screen->viewWillDisappear(false);
    EXPECT_FALSE(app->_window->isVisible());

    PhonePeer desktop;
    ASSERT_TRUE(desktop.find());
    ASSERT_TRUE(desktop.connect());
    ASSERT_TRUE(pump([&] { return app->isConnected(); }));
    screen->viewWillAppear(false);
    EXPECT_TRUE(app->isConnected());
    EXPECT_FALSE(app->isListening());
    AppDelegate::sharedAppDelegate().activateViewNewX(0, 5, 50);
    auto r = desktop.readRecord(2.0);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[2], 50);
}

// A record the connection takes only in part is finished when it has room again, before any
// other: the desktop reads every record whole and in step. One offered meanwhile is dropped.
TEST_F(LinkTest, ARecordTakenInPartIsFinishedBeforeTheNext) {
    launch();
    PhonePeer desktop;
    ASSERT_TRUE(connectDesktop(desktop));
    net::OutputStream::splitWritesForTesting(50);
    AppDelegate& shared = AppDelegate::sharedAppDelegate();
    shared.activateViewNewX(0, 14, 1);  // 50 bytes go, 18 wait
    shared.activateViewNewX(0, 14, 2);  // dropped: the rest of the first comes first
    pump([] { return false; }, 0.2);    // the connection has room again: the rest goes
    shared.activateViewNewX(0, 14, 3);
    pump([] { return false; }, 0.2);
    net::OutputStream::splitWritesForTesting(0);
    for (int value : {1, 3}) {
        SCOPED_TRACE(value);
        auto r = desktop.readRecord(2.0);
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, phonelink::makeRecord(0x1e, static_cast<uint8_t>(value), 255, nullptr));
    }
    EXPECT_FALSE(desktop.readRecord(0.2)) << "nothing torn is left over";
    EXPECT_FALSE(alerted("Failed sending data to peer"));
}

// A peer that came to the phone's listener and sends no whole record for 30 s holds the one
// slot: it is let go and the phone listens again, as the desktop lets an idle phone go.
TEST_F(LinkTest, APeerThatCameToTheListenerAndFallsSilentIsLetGo) {
    launch();
    PhonePeer silent;
    ASSERT_TRUE(connectDesktop(silent));
    tick(25);
    ASSERT_TRUE(silent.sendRecord(0x13, 9, 255));  // a whole record: the 30 s start again
    ASSERT_TRUE(pump([] { return bY[2] == 9; }));
    tick(25);
    EXPECT_TRUE(app->isConnected());
    const uint8_t byte = 0;
    ASSERT_TRUE(silent.sendBytes(&byte, 1));  // bytes, but never a whole record
    tick(6);
    EXPECT_TRUE(silent.sawEnd(2.0));
    EXPECT_FALSE(app->isConnected());
    EXPECT_TRUE(app->isListening());
    EXPECT_EQ(lastAlert(), "Peer Disconnected!");
    PhonePeer desktop;
    EXPECT_TRUE(connectDesktop(desktop)) << "the slot is free again";
}

// A desktop the phone chose sends only while its send switch is on: one that never sent is
// kept however long; one that sent and then falls silent for 30 s is let go.
TEST_F(LinkTest, AChosenDesktopIsLetGoOnlyWhenItFallsSilentAfterSending) {
    FakeDesktop desk("quiet desktop");
    launch();
    ASSERT_TRUE(pump([&] { return app->_picker && !app->_picker->gameName().empty(); }));
    ASSERT_TRUE(pump([&] {
        tick(0.05);
        return listed().size() == 1;
    }));
    ASSERT_TRUE(list()->selectServiceNamed("quiet desktop"));
    ASSERT_TRUE(pump([&] { return app->isConnected() && desk.accepted == 1; }));
    tick(65);
    EXPECT_TRUE(app->isConnected()) << "a desktop that never sent is the quiet desktop";
    uint8_t block[64] = {5};
    ASSERT_TRUE(desk.peer.sendRecord(224, 0, 255, block));
    ASSERT_TRUE(pump([] { return bYb[0] == 5; }));
    tick(25);
    EXPECT_TRUE(app->isConnected());
    tick(6);
    EXPECT_FALSE(app->isConnected());
    EXPECT_TRUE(desk.peer.sawEnd(2.0));
    EXPECT_TRUE(app->isListening());
}
