#include "desktop/network/BrowserViewController.h"

#include <algorithm>

#include "desktop/network/AMSoundControllerX.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

namespace net = platform::net;

BrowserViewController::BrowserViewController(const std::string&, bool showDisclosureIndicators, bool)
    : _showDisclosureIndicators(showDisclosureIndicators) {
    platform::logText("initWithTitle showDisclosureIndicators\n");
    auto& loop = platform::RunLoop::current() ? *platform::RunLoop::current() : platform::RunLoop::main();
    initialWait_ = loop.scheduleTimer(1.0, false, [this](platform::Timer& t) { initialWaitOver(&t); });
}

BrowserViewController::~BrowserViewController() {
    if (initialWait_) initialWait_->invalidate();
    stopCurrentResolve();
    list_.clear();
    if (_netServiceBrowser) _netServiceBrowser->stop();
    _netServiceBrowser.reset();
}

bool BrowserViewController::searchForServicesOfType(const std::string& type, const std::string& domain) {
    stopCurrentResolve();
    if (_netServiceBrowser) _netServiceBrowser->stop();
    list_.clear();
    auto browser = std::make_unique<net::NetServiceBrowser>();
    browser->delegate.didFindService = [this](const Service& s, bool more) {
        netServiceBrowser_didFindService(s, more);
    };
    browser->delegate.didRemoveService = [this](const Service& s, bool more) {
        netServiceBrowser_didRemoveService(s, more);
    };
    _netServiceBrowser = std::move(browser);
    _netServiceBrowser->searchForServicesOfType(type, domain);
    reloadTable();
    return true;
}

int BrowserViewController::tableView_numberOfRowsInSection(int) const {
    const int count = static_cast<int>(services().size());
    if (count == 0 && !_searchingForServicesString.empty() && _initialWaitOver) return 1;
    return count;
}

std::string BrowserViewController::tableView_cellForRowAtIndexPath(int row) const {
    if (services().empty()) return row == 0 ? _searchingForServicesString : std::string();
    if (row < 0 || row >= static_cast<int>(services().size())) return {};
    return services()[static_cast<size_t>(row)]->name();
}

int BrowserViewController::tableView_willSelectRowAtIndexPath(int row) const {
    return services().empty() ? -1 : row;
}

void BrowserViewController::netServiceBrowser_didFindService(const Service& service, bool moreComing) {
    if (list_.found(service, moreComing)) reloadTable();
}

void BrowserViewController::netServiceBrowser_didRemoveService(const Service& service, bool moreComing) {
    if (_currentResolve && _currentResolve->isEqual(*service)) stopCurrentResolve();
    if (list_.removed(service, moreComing)) reloadTable();
}

void BrowserViewController::sortAndUpdateUI() {
    list_.sort();
    reloadTable();
}

void BrowserViewController::setSearchingForServicesString(const std::string& text) {
    if (text == _searchingForServicesString) return;
    _searchingForServicesString = text;
    reloadTable();
}

void BrowserViewController::setOwnName(const std::string& name) {
    if (list_.setOwnName(name)) reloadTable();
}

void BrowserViewController::setTimer(std::shared_ptr<platform::Timer> timer) {
    if (_timer) _timer->invalidate();
    _timer = std::move(timer);
}

void BrowserViewController::resolveRow(int row, double waiting) {
    if (row < 0 || row >= static_cast<int>(services().size())) return;
    stopCurrentResolve();
    Service service = services()[static_cast<size_t>(row)];
    _currentResolve = service;
    service->delegate.didResolveAddress = [this](net::NetService& s) { netServiceDidResolveAddress(s); };
    service->delegate.didNotResolve = [this](net::NetService& s, int) { netService_didNotResolve(s); };
    auto& loop = platform::RunLoop::current() ? *platform::RunLoop::current() : platform::RunLoop::main();
    setTimer(loop.scheduleTimer(waiting, false,
                                [this, service](platform::Timer& t) { showWaiting(&t, service); }));
    service->resolveWithTimeout(0.0);
}

void BrowserViewController::showWaiting(platform::Timer* timer, const Service& service) {
    if (timer == _timer.get() && service == _currentResolve) _needsActivityIndicator = true;
}

void BrowserViewController::stopCurrentResolve() {
    _needsActivityIndicator = false;
    setTimer(nullptr);
    if (_currentResolve) {
        _currentResolve->delegate.didResolveAddress = nullptr;
        _currentResolve->delegate.didNotResolve = nullptr;
        _currentResolve->stop();
    }
    _currentResolve.reset();
}

void BrowserViewController::netService_didNotResolve(net::NetService&) { stopCurrentResolve(); }

void BrowserViewController::netServiceDidResolveAddress(net::NetService&) {
    Service service = _currentResolve;  // kept alive past the stop
    stopCurrentResolve();
    if (_delegate) _delegate(this, service);
}

void BrowserViewController::initialWaitOver(platform::Timer*) {
    _initialWaitOver = true;
    reloadTable();
}

void BrowserViewController::cancelAction() {
    if (_delegate) _delegate(this, nullptr);
}

void BrowserViewController::reloadTable() {
    if (table) table->reloadData();
}

namespace {
std::unique_ptr<BrowserViewController>& browserSlot() {
    static std::unique_ptr<BrowserViewController> browser;
    return browser;
}

void buildBrowserWindow(BrowserViewController& b) {
    using platform::NSMakeRect;
    b.window = std::make_unique<platform::Window>(
        NSMakeRect(580, 300, 360, 300), platform::NSTitledWindowMask | platform::NSClosableWindowMask,
        "Phone Link Services");
    auto& content = b.window->contentView();
    b.table = content.add<platform::TableView>(NSMakeRect(20, 60, 320, 200));
    b.table->addTableColumn("name", "Service", 300);
    b.table->setIdentifier("services");
    b.table->numberOfRowsInTableView = [&b] { return b.tableView_numberOfRowsInSection(0); };
    b.table->objectValueForTableColumn = [&b](const platform::TableColumn&, int row) {
        return b.tableView_cellForRowAtIndexPath(row);
    };
    b.table->doubleAction = [&b](platform::Control*) {
        const int row = b.tableView_willSelectRowAtIndexPath(b.table->clickedRow());
        if (row >= 0) b.resolveRow(row);
    };
    auto* cancel = content.add<platform::Button>(NSMakeRect(250, 16, 90, 28), "Cancel");
    cancel->setIdentifier("cancel");
    cancel->setAction([&b](platform::Control*) { b.cancelAction(); });
    b.window->makeKeyAndOrderFront();
}
}  // namespace

void BrowserViewController::registerInterface() {
    // The window lists the phone link's services; a picked one is handed to the open
    // phone link window, which connects to it.
    platform::InterfaceRegistry::shared().add("BrowserView", [] {
        auto browser = std::make_unique<BrowserViewController>("Phone Link Services", true, true);
        browser->setSearchingForServicesString("Searching for services");
        buildBrowserWindow(*browser);
        browser->setDelegate([](BrowserViewController* b, Service service) {
            if (auto* link = AMSoundControllerX::current())
                link->browserViewController_didResolveInstance(b, std::move(service));
            if (b->window) b->window->close();
        });
        browser->searchForServicesOfType("_nuvix._tcp.", "local");
        browserSlot() = std::move(browser);
    });
}

BrowserViewController* BrowserViewController::shown() { return browserSlot().get(); }
