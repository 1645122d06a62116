#pragma once
// Distributed notifications: notifications that every process of the user's session sees.
//
// Sections:
//   [values]     what a notification carries
//   [centre]     observers and posting; any thread
//   [transports] the session bus (D-Bus broadcast signals) or in-process only
//
// On the bus a notification is the broadcast signal
//   path "/org/xelo/DistributedNotificationCenter",
//   interface "org.xelo.DistributedNotificationCenter", member "Notification",
//   body (s name, s object, a{sv} userInfo)
// whose user-information values are strings ("s") or doubles ("d"). Signals of another
// shape are ignored, as are entries of any other value type.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// [values]
using DncValue = std::variant<std::string, double>;
using DncUserInfo = std::map<std::string, DncValue>;

struct DistributedNotification {
    std::string name;
    std::string object;
    DncUserInfo userInfo;
};

inline constexpr const char* kDncPath = "/org/xelo/DistributedNotificationCenter";
inline constexpr const char* kDncInterface = "org.xelo.DistributedNotificationCenter";
inline constexpr const char* kDncMember = "Notification";

// [transports]
class DncTransport {
  public:
    using Deliver = std::function<void(const DistributedNotification&)>;
    virtual ~DncTransport() = default;
    // Sends the notification to every observer of the session (this process included).
    virtual void post(const DistributedNotification& notification) = 0;
    virtual bool isBus() const = 0;
};

// Delivers every post at once on the posting thread, to this process only.
std::unique_ptr<DncTransport> makeInProcessDncTransport(DncTransport::Deliver deliver);
// Connects to the session bus and starts the thread that receives the signals; null
// (and one line logged) when there is no session bus. When the bus goes away the loss is
// logged once and posts are dropped unsent; at most every retrySeconds a post tries a new
// connection, and posting goes on once one is made.
std::unique_ptr<DncTransport> makeSessionBusDncTransport(DncTransport::Deliver deliver,
                                                         double retrySeconds = 2.0);

// [centre]
class DistributedNotificationCenter {
  public:
    using Callback = std::function<void(const DistributedNotification&)>;
    using ObserverId = uint64_t;

    // The process-wide centre. On first use it connects to the session bus; without one
    // it logs one line and works in-process.
    static DistributedNotificationCenter& defaultCenter();

    DistributedNotificationCenter();  // starts with the in-process transport
    ~DistributedNotificationCenter();
    DistributedNotificationCenter(const DistributedNotificationCenter&) = delete;
    DistributedNotificationCenter& operator=(const DistributedNotificationCenter&) = delete;

    // Any thread. name "" observes every name; an object filter observes only that object.
    // Callbacks run on the bus thread (bus transport) or on the posting thread (in-process).
    ObserverId addObserver(const void* observer, std::string name, std::optional<std::string> object,
                           Callback callback);
    // Removes the observer's registrations for the name; with an object filter only those
    // for that object, without one every registration for the name.
    void removeObserver(const void* observer, std::string_view name,
                        const std::optional<std::string>& object);
    void removeObserver(const void* observer);
    void removeObserverId(ObserverId id);
    size_t observerCount() const;

    // Any thread.
    void post(const DistributedNotification& notification);
    void post(std::string name, std::string object, DncUserInfo userInfo);

    // Transport choice (tests use the in-process one). Returns whether the bus is in use.
    bool useSessionBus();
    void useInProcess();
    bool isBus() const;

    // Hands a received notification to the matching observers (the transports call it).
    void deliver(const DistributedNotification& notification);

  private:
    struct Entry {
        ObserverId id;
        const void* observer;
        std::string name;
        std::optional<std::string> object;
        Callback callback;
        std::atomic<bool> alive{true};
    };
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    ObserverId nextId_ = 1;
    mutable std::mutex transportMutex_;
    std::shared_ptr<DncTransport> transport_;
};

}  // namespace platform
