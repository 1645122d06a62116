// The service browser on the loopback directory.
#include "desktop/network/BrowserViewController.h"
#include "tests/network/fixture.h"

namespace net = platform::net;

namespace {
std::shared_ptr<net::NetService> service(const std::string& name) {
    return std::make_shared<net::NetService>("local.", "_nuvix._tcp.", name);
}
std::vector<std::string> names(const BrowserViewController& b) {
    std::vector<std::string> out;
    for (auto& s : b.services()) out.push_back(s->name());
    return out;
}
}  // namespace

class BrowserTest : public LinkTest {
  protected:
    // A service published in the loopback folder, as another program would.
    std::shared_ptr<net::NetService> publish(const std::string& name, int port = 4000) {
        auto s = std::make_shared<net::NetService>("local", "_nuvix._tcp.", name, port);
        s->publish();
        published.push_back(s);
        return s;
    }
    std::vector<std::shared_ptr<net::NetService>> published;
};

TEST_F(BrowserTest, OwnServiceIsKeptApartAndTheListIsSortedCaseInsensitively) {
    BrowserViewController browser("Phones", true, true);
    browser.setOwnName("Studio");
    for (const char* n : {"studio", "Studio", "Alpha"}) publish(n);
    ASSERT_TRUE(browser.searchForServicesOfType("_nuvix._tcp.", "local"));
    ASSERT_TRUE(pump([&] { return browser.services().size() == 2 && browser.ownEntry(); }));
    EXPECT_EQ(names(browser), (std::vector<std::string>{"Alpha", "studio"}));
    EXPECT_EQ(browser.ownEntry()->name(), "Studio");

    // A new own name: the old own entry goes back at the end, unsorted.
    browser.setOwnName("Alpha");
    EXPECT_EQ(names(browser), (std::vector<std::string>{"studio", "Studio"}));
    EXPECT_EQ(browser.ownEntry()->name(), "Alpha");

    // A withdrawn service leaves the list.
    published.erase(published.begin());  // "studio"
    tick(0.3);
    EXPECT_EQ(names(browser), (std::vector<std::string>{"Studio"}));
}

TEST_F(BrowserTest, ReportsWithMoreComingSortOnceAfterTheLast) {
    BrowserViewController browser("Phones", false, false);
    browser.netServiceBrowser_didFindService(service("Charlie"), true);
    browser.netServiceBrowser_didFindService(service("bravo"), true);
    EXPECT_EQ(names(browser), (std::vector<std::string>{"Charlie", "bravo"}));
    browser.netServiceBrowser_didFindService(service("Alpha"), false);
    EXPECT_EQ(names(browser), (std::vector<std::string>{"Alpha", "bravo", "Charlie"}));
}

TEST_F(BrowserTest, PlaceholderRowAppearsOnlyAfterTheInitialWait) {
    BrowserViewController browser("Phones", false, false);
    browser.setSearchingForServicesString("Searching");
    EXPECT_EQ(browser.tableView_numberOfRowsInSection(0), 0);
    tick(0.9);
    EXPECT_FALSE(browser.initialWaitOver());
    tick(0.2);
    EXPECT_TRUE(browser.initialWaitOver());
    EXPECT_EQ(browser.tableView_numberOfRowsInSection(0), 1);
    EXPECT_EQ(browser.tableView_cellForRowAtIndexPath(0), "Searching");
    EXPECT_EQ(browser.tableView_willSelectRowAtIndexPath(0), -1) << "the placeholder cannot be selected";
    browser.setSearchingForServicesString("");
    EXPECT_EQ(browser.tableView_numberOfRowsInSection(0), 0);
    browser.netServiceBrowser_didFindService(service("Alpha"), false);
    EXPECT_EQ(browser.tableView_numberOfRowsInSection(0), 1);
    EXPECT_EQ(browser.tableView_willSelectRowAtIndexPath(0), 0);
}

TEST_F(BrowserTest, RemovingTheServiceBeingResolvedStopsTheResolve) {
    BrowserViewController browser("Phones", false, false);
    auto s = service("Alpha");
    browser.netServiceBrowser_didFindService(s, false);
    // A resolve still waiting for its answer, as a picker starts one.
    browser.setCurrentResolve(s);
    browser.setTimer(platform::RunLoop::main().scheduleTimer(
        0.5, false, [&browser, s](platform::Timer& t) { browser.showWaiting(&t, s); }));
    tick(0.6);
    EXPECT_TRUE(browser.needsActivityIndicator());
    auto* waiting = browser.timer();
    ASSERT_NE(waiting, nullptr);
    browser.netServiceBrowser_didRemoveService(s, false);
    EXPECT_EQ(browser.currentResolve(), nullptr);
    EXPECT_FALSE(browser.needsActivityIndicator());
    EXPECT_EQ(browser.timer(), nullptr);
    EXPECT_TRUE(browser.services().empty());
}

TEST_F(BrowserTest, FailedResolveStaysQuiet) {
    BrowserViewController browser("Phones", false, false);
    int calls = 0;
    browser.setDelegate([&](BrowserViewController*, BrowserViewController::Service) { ++calls; });
    browser.netServiceBrowser_didFindService(service("Nobody"), false);
    browser.resolveRow(0);
    ASSERT_TRUE(pump([&] { return !browser.currentResolve(); }));
    EXPECT_EQ(calls, 0);
}

TEST_F(BrowserTest, CancelStartsListeningAgainAndAResolvedPhoneIsConnected) {
    openWindow();
    tick(0.3);
    BrowserViewController browser("Phones", false, false);
    browser.setDelegate([this](BrowserViewController* b, BrowserViewController::Service s) {
        link->browserViewController_didResolveInstance(b, std::move(s));
    });
    const int before = static_cast<int>(count("netServiceDidPublish\n"));
    browser.cancelAction();
    ASSERT_TRUE(pump([&] { return static_cast<int>(count("netServiceDidPublish\n")) == before + 1; }));

    // A phone that listens itself: the resolved service connects the desktop to it.
    platform::net::Listener phone;
    std::shared_ptr<platform::net::Socket> accepted;
    ASSERT_EQ(phone.start(platform::RunLoop::main(), [&](auto socket, auto) { accepted = socket; }),
              platform::net::Listener::Status::Ok);
    publish("Phone", phone.port());
    ASSERT_TRUE(browser.searchForServicesOfType("_nuvix._tcp.", "local."));
    ASSERT_TRUE(pump([&] {
        for (auto& s : browser.services())
            if (s->name() == "Phone") return true;
        return false;
    }));
    int row = 0;
    while (browser.services()[static_cast<size_t>(row)]->name() != "Phone") ++row;
    browser.resolveRow(row);
    ASSERT_TRUE(pump([&] { return link->isOpen() && accepted; }));
    EXPECT_EQ(iPhoneConnect, 1);
}

TEST_F(BrowserTest, BrowserWindowListsTheServices) {
    publish("Alpha");
    ASSERT_TRUE(platform::loadNibNamed("BrowserView"));
    auto* browser = BrowserViewController::shown();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(pump([&] { return browser->services().size() == 1; }));
    EXPECT_EQ(browser->table->textAt(0, 0), "Alpha");
    EXPECT_EQ(browser->window->title(), "Phone Link Services");
    browser->window->close();
}
