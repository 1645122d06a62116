#include "common/link/service_list.h"

#include <algorithm>
#include <cctype>

namespace net = platform::net;

int localizedCaseInsensitiveCompareByName(const net::NetService& a, const net::NetService& b) {
    const std::string& x = a.name();
    const std::string& y = b.name();
    const size_t n = std::min(x.size(), y.size());
    for (size_t k = 0; k < n; ++k) {
        const int cx = std::tolower(static_cast<unsigned char>(x[k]));
        const int cy = std::tolower(static_cast<unsigned char>(y[k]));
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : x.size() < y.size() ? -1 : 1;
}

namespace phonelink {

bool ServiceList::found(const Service& service, bool moreComing) {
    if (hasOwnName_ && service->name() == ownName_)
        ownEntry_ = service;
    else
        services_.push_back(service);
    if (moreComing) return false;
    sort();
    return true;
}

bool ServiceList::removed(const Service& gone, bool moreComing) {
    // The caller's reference may be an entry of the list itself.
    const Service service = gone;
    std::erase_if(services_, [&](const Service& s) { return s == service || s->isEqual(*service); });
    if (ownEntry_ && ownEntry_->isEqual(*service)) ownEntry_.reset();
    if (moreComing) return false;
    sort();
    return true;
}

bool ServiceList::setOwnName(const std::string& name) {
    if (hasOwnName_ && name == ownName_) return false;
    ownName_ = name;
    hasOwnName_ = true;
    if (ownEntry_) services_.push_back(ownEntry_);
    ownEntry_.reset();
    for (auto it = services_.begin(); it != services_.end(); ++it)
        if ((*it)->name() == name) {
            ownEntry_ = *it;
            services_.erase(it);
            break;
        }
    return true;
}

void ServiceList::sort() {
    std::stable_sort(services_.begin(), services_.end(), [](const Service& a, const Service& b) {
        return localizedCaseInsensitiveCompareByName(*a, *b) < 0;
    });
}

}  // namespace phonelink
