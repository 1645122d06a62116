#pragma once
// Lists the network services of one type in one domain, sorted by name, without the
// system's own service; serves the list as the rows of a one-section table and hands a
// resolved service (or none, on cancel) to its delegate. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/link/service_list.h"
#include "platform/net/service.h"

namespace platform {
class Control;
class TableView;
class Timer;
class Window;
}  // namespace platform

class BrowserViewController;

class BrowserViewController {
  public:
    using Service = std::shared_ptr<platform::net::NetService>;
    // browserViewController:didResolveInstance: (the service, or null).
    using Delegate = std::function<void(BrowserViewController*, Service)>;

    BrowserViewController(const std::string& title, bool showDisclosureIndicators, bool showCancelButton);
    ~BrowserViewController();  // dealloc
    BrowserViewController(const BrowserViewController&) = delete;
    BrowserViewController& operator=(const BrowserViewController&) = delete;

    bool searchForServicesOfType(const std::string& type, const std::string& domain);

    // Table data source (one section).
    int numberOfSectionsInTableView() const { return 1; }
    int tableView_numberOfRowsInSection(int section) const;
    // The cell text of a row: the service's name, or the searching text on the placeholder row.
    std::string tableView_cellForRowAtIndexPath(int row) const;
    static constexpr const char* kCellIdentifier = "NSTableViewCell";
    // The row, or -1 (none) when the list is empty: the placeholder cannot be selected.
    int tableView_willSelectRowAtIndexPath(int row) const;

    // Browser reports.
    void netServiceBrowser_didFindService(const Service& service, bool moreComing);
    void netServiceBrowser_didRemoveService(const Service& service, bool moreComing);
    // Reports of the service being resolved.
    void netService_didNotResolve(platform::net::NetService& service);
    void netServiceDidResolveAddress(platform::net::NetService& service);

    // Starts resolving a listed service: it becomes currentResolve; after `waiting` seconds
    // without an answer the activity indicator is wanted.
    void resolveRow(int row, double waiting = 1.0);
    void stopCurrentResolve();
    void sortAndUpdateUI();
    void showWaiting(platform::Timer* timer, const Service& service);
    void initialWaitOver(platform::Timer* timer);
    void cancelAction();

    // Accessors.
    const Delegate& delegate() const { return _delegate; }
    void setDelegate(Delegate delegate) { _delegate = std::move(delegate); }
    const std::string& searchingForServicesString() const { return _searchingForServicesString; }
    void setSearchingForServicesString(const std::string& text);
    const std::string& ownName() const { return list_.ownName(); }
    void setOwnName(const std::string& name);
    const Service& ownEntry() const { return list_.ownEntry(); }
    void setOwnEntry(Service entry) { list_.setOwnEntry(std::move(entry)); }
    bool showDisclosureIndicators() const { return _showDisclosureIndicators; }
    const std::vector<Service>& services() const { return list_.services(); }
    platform::net::NetServiceBrowser* netServiceBrowser() const { return _netServiceBrowser.get(); }
    const Service& currentResolve() const { return _currentResolve; }
    void setCurrentResolve(Service service) { _currentResolve = std::move(service); }
    platform::Timer* timer() const { return _timer.get(); }
    void setTimer(std::shared_ptr<platform::Timer> timer);
    bool needsActivityIndicator() const { return _needsActivityIndicator; }
    bool initialWaitOver() const { return _initialWaitOver; }

    // The browser window ("BrowserView"): the list and a Cancel button; a picked service
    // goes to the open phone link window.
    static void registerInterface();
    // The browser of the window last loaded, or null.
    static BrowserViewController* shown();
    std::unique_ptr<platform::Window> window;
    platform::TableView* table = nullptr;

  private:
    void reloadTable();
    Delegate _delegate;
    std::string _searchingForServicesString;
    bool _showDisclosureIndicators;
    // The services listed and the own entry, by the rules the phone's browser shares.
    phonelink::ServiceList list_;
    std::unique_ptr<platform::net::NetServiceBrowser> _netServiceBrowser;
    Service _currentResolve;
    std::shared_ptr<platform::Timer> _timer;
    bool _needsActivityIndicator = false;
    bool _initialWaitOver = false;
    std::shared_ptr<platform::Timer> initialWait_;
};
