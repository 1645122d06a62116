#pragma once
// The list rules of a peer browser, shared by the desktop's and the phone's: the services
// found of one type, sorted by name without regard to case, with the program's own service
// (the one named as it published itself) kept out of the list, also when its name becomes
// known only after the browser found it. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/net/service.h"

// The localized, case-insensitive order of two services' names (<0, 0, >0).
int localizedCaseInsensitiveCompareByName(const platform::net::NetService& a, const platform::net::NetService& b);

namespace phonelink {

class ServiceList {
  public:
    using Service = std::shared_ptr<platform::net::NetService>;

    const std::vector<Service>& services() const { return services_; }
    const Service& ownEntry() const { return ownEntry_; }
    void setOwnEntry(Service entry) { ownEntry_ = std::move(entry); }
    const std::string& ownName() const { return ownName_; }
    bool hasOwnName() const { return hasOwnName_; }

    // A found service joins the list (or becomes the own entry); true when the list is to
    // be sorted and shown again (no more are coming).
    bool found(const Service& service, bool moreComing);
    // A removed service leaves the list and the own entry; true as for found.
    bool removed(const Service& service, bool moreComing);
    // Names the own service: the old own entry goes back into the list, a listed service of
    // the new name leaves it. False when the name is the current one (nothing changed).
    bool setOwnName(const std::string& name);
    void sort();
    void clear() { services_.clear(); }

  private:
    std::vector<Service> services_;
    Service ownEntry_;
    std::string ownName_;
    bool hasOwnName_ = false;
};

}  // namespace phonelink
