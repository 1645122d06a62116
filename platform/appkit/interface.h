#pragma once
// Interface files: every window of the program is made by a builder function
// registered under the interface's name. A builder creates the windows and control
// models and connects outlets and actions to the owner that loads it. Main thread only.
//
// Builders live in static libraries; register them from code the program runs (an
// explicit registration function), since the linker drops unreferenced static
// initialisers.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace platform {

class InterfaceRegistry {
  public:
    static InterfaceRegistry& shared();

    // A builder for owners of type Owner. Replaces an earlier builder of that name.
    template <class Owner>
    void add(std::string name, std::function<void(Owner& owner)> builder) {
        builders_.insert_or_assign(
            std::move(name), Entry{std::type_index(typeid(Owner)), [b = std::move(builder)](void* owner) {
                                       b(*static_cast<Owner*>(owner));
                                   }});
    }
    // A builder that needs no owner.
    void add(std::string name, std::function<void()> builder);
    void remove(std::string_view name);
    bool contains(std::string_view name) const;
    std::vector<std::string> names() const;
    void clear() { builders_.clear(); }

    // Runs the builder of that name with the owner. False when there is none for that
    // name and owner type (nothing is logged here).
    template <class Owner>
    bool load(std::string_view name, Owner& owner) {
        return run(name, std::type_index(typeid(Owner)), &owner);
    }
    bool load(std::string_view name);

  private:
    struct Entry {
        std::type_index ownerType;
        std::function<void(void*)> build;
    };
    bool run(std::string_view name, std::type_index ownerType, void* owner);
    std::map<std::string, Entry, std::less<>> builders_;
};

// Logs "Failed to load NAME.nib" and beeps.
void reportFailedInterface(std::string_view name);

// Loads the interface; on failure logs "Failed to load NAME.nib" (NAME being
// failureName when given) and beeps. Returns whether it loaded.
template <class Owner>
bool loadNibNamed(std::string_view name, Owner& owner, std::string_view failureName = {}) {
    if (InterfaceRegistry::shared().load(name, owner)) return true;
    reportFailedInterface(failureName.empty() ? name : failureName);
    return false;
}
bool loadNibNamed(std::string_view name);

}  // namespace platform
