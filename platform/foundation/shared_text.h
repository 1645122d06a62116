#pragma once
// A text that one thread replaces while others read or send it: each value is an
// immutable shared string, swapped in whole, so a reader keeps the text it loaded alive
// for as long as it uses it and never sees half of a replacement. Texts longer than
// MaxBytes are cut (the longest text the original fixed buffer held). Any thread.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

template <size_t MaxBytes>
class SharedText {
  public:
    static constexpr size_t kMaxBytes = MaxBytes;

    SharedText() : value_(empty()) {}
    explicit SharedText(std::string_view text) : value_(make(text)), cut_(text.size() > MaxBytes) {}
    SharedText(const SharedText&) = delete;
    SharedText& operator=(const SharedText&) = delete;

    std::shared_ptr<const std::string> load() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    std::string get() const { return *load(); }
    void store(std::string_view text) {
        auto next = make(text);
        std::lock_guard lock(mutex_);
        value_.swap(next);  // the old text goes when `next` does, outside the lock
        cut_ = text.size() > MaxBytes;
    }
    // Whether the text on hand was cut from a longer one (a path so cut names another
    // file, so readers that open it refuse it instead).
    bool wasCut() const {
        std::lock_guard lock(mutex_);
        return cut_;
    }

    static std::shared_ptr<const std::string> make(std::string_view text) {
        return std::make_shared<const std::string>(text.substr(0, MaxBytes));
    }

  private:
    static std::shared_ptr<const std::string> empty() {
        static const auto e = std::make_shared<const std::string>();
        return e;
    }
    // Only the pointer is swapped under the lock: the standard library's atomic shared
    // pointer hides its own lock from the thread sanitizer.
    mutable std::mutex mutex_;
    std::shared_ptr<const std::string> value_;
    bool cut_ = false;
};

}  // namespace platform
