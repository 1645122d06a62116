#pragma once
// The list of peers in the waiting panel: the services of the link's type on the network,
// sorted by name without regard to case and without the phone's own (the list rules are
// the desktop browser's, shared through common/link). Choosing a row resolves that
// service; after a second without an answer the row shows a spinner; the resolved service
// goes to the delegate. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "common/link/service_list.h"
#include "phone/runtime/controller.h"
#include "platform/foundation/runloop.h"

namespace pulvane {

class BrowserViewController;

class BrowserViewControllerDelegate {
  public:
    virtual ~BrowserViewControllerDelegate() = default;
    // The resolved service, or null when the panel was cancelled.
    virtual void browserViewController_didResolveInstance(BrowserViewController& browser,
                                                          std::shared_ptr<platform::net::NetService> service) = 0;
};

class BrowserViewController : public phone::TableViewController {
  public:
    using Service = std::shared_ptr<platform::net::NetService>;

    BrowserViewController(std::string title, bool showDisclosureIndicators, bool showCancelButton);
    ~BrowserViewController() override;

    bool searchForServicesOfType(const std::string& type, const std::string& domain);

    BrowserViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(BrowserViewControllerDelegate* d) { delegate_ = d; }
    const std::string& searchingForServicesString() const { return searching_; }
    const std::string& ownName() const { return list_.ownName(); }
    void setOwnName(const std::string& name);
    const Service& ownEntry() const { return list_.ownEntry(); }
    bool showDisclosureIndicators() const { return disclosure_; }
    const std::vector<Service>& services() const { return list_.services(); }
    const Service& currentResolve() const { return currentResolve_; }
    bool needsActivityIndicator() const { return needsActivityIndicator_; }
    bool initialWaitOver() const { return initialWaitOver_; }

    // Table rows and selection.
    int tableView_numberOfRowsInSection(phone::TableView&, int) override;
    std::shared_ptr<phone::TableViewCell> tableView_cellForRowAtIndexPath(phone::TableView& table,
                                                                          phone::IndexPath path) override;
    std::optional<phone::IndexPath> tableView_willSelectRowAtIndexPath(phone::TableView&, phone::IndexPath) override;
    void tableView_didSelectRowAtIndexPath(phone::TableView& table, phone::IndexPath path) override;
    // Selects the row of a service by its name (the driver's "pick"); false when none.
    bool selectServiceNamed(const std::string& name);

    // Browser and resolve reports.
    void netServiceBrowser_didFindService(const Service& service, bool moreComing);
    void netServiceBrowser_didRemoveService(const Service& service, bool moreComing);
    void netService_didNotResolve(platform::net::NetService& service);
    void netServiceDidResolveAddress(platform::net::NetService& service);

    void cancelAction();
    void stopCurrentResolve();
    void sortAndUpdateUI();
    void showWaiting(platform::Timer& timer, const Service& service);

  private:
    void reload();
    void setTimer(std::shared_ptr<platform::Timer> timer);
    BrowserViewControllerDelegate* delegate_ = nullptr;
    std::string searching_;
    bool disclosure_;
    phonelink::ServiceList list_;
    std::unique_ptr<platform::net::NetServiceBrowser> browser_;
    Service currentResolve_;
    std::shared_ptr<platform::Timer> timer_;
    std::shared_ptr<platform::Timer> initialWait_;
    bool needsActivityIndicator_ = false;
    bool initialWaitOver_ = false;
};

}  // namespace pulvane
