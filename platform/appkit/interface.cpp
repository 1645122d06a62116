#include "platform/appkit/interface.h"

#include <string>

#include "platform/foundation/log.h"

namespace platform {

namespace {
struct NoOwner {};
}  // namespace

InterfaceRegistry& InterfaceRegistry::shared() {
    static InterfaceRegistry registry;
    return registry;
}

void InterfaceRegistry::add(std::string name, std::function<void()> builder) {
    builders_.insert_or_assign(
        std::move(name), Entry{std::type_index(typeid(NoOwner)), [b = std::move(builder)](void*) { b(); }});
}

void InterfaceRegistry::remove(std::string_view name) {
    auto it = builders_.find(name);
    if (it != builders_.end()) builders_.erase(it);
}

bool InterfaceRegistry::contains(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

std::vector<std::string> InterfaceRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, entry] : builders_) out.push_back(name);
    return out;
}

bool InterfaceRegistry::load(std::string_view name) {
    NoOwner none;
    return run(name, std::type_index(typeid(NoOwner)), &none);
}

bool InterfaceRegistry::run(std::string_view name, std::type_index ownerType, void* owner) {
    auto it = builders_.find(name);
    if (it == builders_.end()) return false;
    // Builders that need no owner accept any.
    if (it->second.ownerType != ownerType && it->second.ownerType != std::type_index(typeid(NoOwner)))
        return false;
    // Copy: a builder may register or replace builders while it runs.
    auto build = it->second.build;
    build(owner);
    return true;
}

void reportFailedInterface(std::string_view name) {
    std::string n(name);
    NSLog("Failed to load %s.nib", n.c_str());
    NSBeep();
}

bool loadNibNamed(std::string_view name) {
    if (InterfaceRegistry::shared().load(name)) return true;
    reportFailedInterface(name);
    return false;
}

}  // namespace platform
