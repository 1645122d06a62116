#pragma once
// The in-process notification centre: string names, synchronous delivery on the
// posting thread, observers removed by owner. Any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using Value = std::variant<std::monostate, long long, double, std::string>;
using UserInfo = std::map<std::string, Value>;

struct Notification {
    std::string name;
    const void* object = nullptr;  // the sender, compared by identity
    UserInfo userInfo;
};

class NotificationCenter {
  public:
    using Callback = std::function<void(const Notification&)>;
    using ObserverId = uint64_t;

    static NotificationCenter& defaultCenter();

    // name "" observes every name; a non-null object observes only that sender.
    ObserverId addObserver(const void* observer, std::string name, Callback callback,
                           const void* object = nullptr);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, std::string_view name);
    void removeObserverId(ObserverId id);

    void post(const Notification& notification);
    void post(std::string name, const void* object = nullptr, UserInfo userInfo = {});

    size_t observerCount(std::string_view name) const;
    void reset();

  private:
    struct Entry {
        ObserverId id;
        const void* observer;
        std::string name;
        const void* object;
        Callback callback;
        std::atomic<bool> alive{true};
    };
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    ObserverId nextId_ = 1;
};

}  // namespace platform
