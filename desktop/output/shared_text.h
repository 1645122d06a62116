#pragma once
// A text that one thread replaces while others send it: each value is an immutable
// shared string, swapped in whole, so a reader keeps the text it loaded alive for as
// long as it uses it. Any thread.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

// Rule, else and suffix texts, and the texts of the output ports, hold at most this many
// bytes (the longest text that fitted the original fixed buffers); longer ones are cut.
inline constexpr size_t kMaxOutputTextBytes = 511;

class SharedText {
  public:
    SharedText() : value_(empty()) {}
    explicit SharedText(std::string_view text) : value_(make(text)) {}
    SharedText(const SharedText&) = delete;
    SharedText& operator=(const SharedText&) = delete;

    std::shared_ptr<const std::string> load() const { return value_.load(std::memory_order_acquire); }
    std::string get() const { return *load(); }
    void store(std::string_view text) { value_.store(make(text), std::memory_order_release); }

    static std::shared_ptr<const std::string> make(std::string_view text) {
        return std::make_shared<const std::string>(text.substr(0, kMaxOutputTextBytes));
    }

  private:
    static std::shared_ptr<const std::string> empty() {
        static const auto e = std::make_shared<const std::string>();
        return e;
    }
    std::atomic<std::shared_ptr<const std::string>> value_;
};
