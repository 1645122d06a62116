#include "phone/core/BrowserViewController.h"

namespace pulvane {

namespace net = platform::net;

BrowserViewController::BrowserViewController(std::string title, bool showDisclosureIndicators, bool showCancelButton)
    : TableViewController(phone::TableViewStyle::Plain), disclosure_(showDisclosureIndicators) {
    setTitle(std::move(title));
    if (showCancelButton)
        navigationItem().rightBarButtonItem = std::make_shared<phone::BarButtonItem>(
            phone::BarButtonSystemItem::Cancel, [this](phone::BarButtonItem&) { cancelAction(); });
    initialWait_ = platform::RunLoop::main().scheduleTimer(1.0, false, [this] {
        initialWaitOver_ = true;
        reload();
    });
}

BrowserViewController::~BrowserViewController() {
    if (initialWait_) initialWait_->invalidate();
    stopCurrentResolve();
    list_.clear();
    if (browser_) browser_->stop();
}

bool BrowserViewController::searchForServicesOfType(const std::string& type, const std::string& domain) {
    stopCurrentResolve();
    if (browser_) browser_->stop();
    list_.clear();
    browser_ = std::make_unique<net::NetServiceBrowser>();
    browser_->delegate.didFindService = [this](const Service& s, bool more) { netServiceBrowser_didFindService(s, more); };
    browser_->delegate.didRemoveService = [this](const Service& s, bool more) {
        netServiceBrowser_didRemoveService(s, more);
    };
    browser_->searchForServicesOfType(type, domain);
    reload();
    return true;
}

void BrowserViewController::reload() {
    if (isViewLoaded()) tableView()->reloadData();
}

void BrowserViewController::setOwnName(const std::string& name) {
    if (list_.setOwnName(name)) reload();
}

void BrowserViewController::setTimer(std::shared_ptr<platform::Timer> timer) {
    if (timer_) timer_->invalidate();
    timer_ = std::move(timer);
}

int BrowserViewController::tableView_numberOfRowsInSection(phone::TableView&, int) {
    const int count = static_cast<int>(services().size());
    // The placeholder line shows only when one was set; the program sets none.
    if (count == 0 && !searching_.empty() && initialWaitOver_) return 1;
    return count;
}

std::shared_ptr<phone::TableViewCell> BrowserViewController::tableView_cellForRowAtIndexPath(phone::TableView& table,
                                                                                            phone::IndexPath path) {
    auto cell = table.dequeueReusableCellWithIdentifier("UITableViewCell");
    if (!cell) cell = phone::make<phone::TableViewCell>(phone::TableViewCellStyle::Default, "UITableViewCell");
    const size_t row = static_cast<size_t>(path.row);
    if (services().empty()) {
        cell->textLabel()->setText(searching_);
        cell->textLabel()->setTextColor(phone::colors::gray());
        cell->setAccessoryType(phone::TableViewCellAccessoryType::None);
        cell->setAccessoryView(nullptr);
        return cell;
    }
    const Service& service = services()[row];
    cell->textLabel()->setText(service->name());
    cell->textLabel()->setTextColor(phone::Color::black());
    cell->setAccessoryType(disclosure_ ? phone::TableViewCellAccessoryType::DisclosureIndicator
                                       : phone::TableViewCellAccessoryType::None);
    if (needsActivityIndicator_ && currentResolve_ == service) {
        // One spinner a cell, made the first time the cell needs it.
        auto* spinner = dynamic_cast<phone::ActivityIndicatorView*>(cell->accessoryView());
        if (!spinner) {
            auto made = phone::make<phone::ActivityIndicatorView>(phone::ActivityIndicatorStyle::Gray);
            spinner = made.get();
            cell->setAccessoryView(made);
        }
        spinner->startAnimating();
    } else {
        cell->setAccessoryView(nullptr);
    }
    return cell;
}

std::optional<phone::IndexPath> BrowserViewController::tableView_willSelectRowAtIndexPath(phone::TableView&,
                                                                                         phone::IndexPath path) {
    if (services().empty()) return std::nullopt;
    return path;
}

void BrowserViewController::tableView_didSelectRowAtIndexPath(phone::TableView&, phone::IndexPath path) {
    if (path.row < 0 || path.row >= static_cast<int>(services().size())) return;
    stopCurrentResolve();
    Service service = services()[static_cast<size_t>(path.row)];
    currentResolve_ = service;
    service->delegate.didResolveAddress = [this](net::NetService& s) { netServiceDidResolveAddress(s); };
    service->delegate.didNotResolve = [this](net::NetService& s, int) { netService_didNotResolve(s); };
    service->resolveWithTimeout(0.0);
    setTimer(platform::RunLoop::main().scheduleTimer(1.0, false,
                                                     [this, service](platform::Timer& t) { showWaiting(t, service); }));
    reload();
}

bool BrowserViewController::selectServiceNamed(const std::string& name) {
    for (size_t i = 0; i < services().size(); ++i)
        if (services()[i]->name() == name) {
            tableView()->tapRow({0, static_cast<int>(i)});
            return true;
        }
    return false;
}

void BrowserViewController::showWaiting(platform::Timer& timer, const Service& service) {
    if (&timer != timer_.get()) return;
    if (auto selected = tableView()->indexPathForSelectedRow()) tableView()->deselectRowAtIndexPath(*selected, true);
    if (service == currentResolve_) {
        needsActivityIndicator_ = true;
        reload();
    }
}

void BrowserViewController::netServiceBrowser_didFindService(const Service& service, bool moreComing) {
    if (list_.found(service, moreComing)) reload();
}

void BrowserViewController::netServiceBrowser_didRemoveService(const Service& service, bool moreComing) {
    if (currentResolve_ && currentResolve_->isEqual(*service)) stopCurrentResolve();
    if (list_.removed(service, moreComing)) reload();
}

void BrowserViewController::sortAndUpdateUI() {
    list_.sort();
    reload();
}

void BrowserViewController::stopCurrentResolve() {
    needsActivityIndicator_ = false;
    setTimer(nullptr);
    if (currentResolve_) {
        currentResolve_->delegate.didResolveAddress = nullptr;
        currentResolve_->delegate.didNotResolve = nullptr;
        currentResolve_->stop();
    }
    currentResolve_.reset();
}

void BrowserViewController::netService_didNotResolve(net::NetService&) {
    stopCurrentResolve();
    reload();
}

void BrowserViewController::netServiceDidResolveAddress(net::NetService& resolved) {
    if (!currentResolve_ || &resolved != currentResolve_.get()) return;
    Service service = currentResolve_;  // kept past the stop
    stopCurrentResolve();
    if (delegate_) delegate_->browserViewController_didResolveInstance(*this, service);
}

void BrowserViewController::cancelAction() {
    if (delegate_) delegate_->browserViewController_didResolveInstance(*this, nullptr);
}

}  // namespace pulvane
