#pragma once
// An immutable block of bytes, cheap to copy (the contents are shared). Any thread.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class Data {
  public:
    Data() = default;
    explicit Data(std::vector<uint8_t> bytes)
        : bytes_(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))) {}
    Data(const void* bytes, size_t length)
        : Data(std::vector<uint8_t>(static_cast<const uint8_t*>(bytes),
                                    static_cast<const uint8_t*>(bytes) + length)) {}

    size_t length() const { return bytes_ ? bytes_->size() : 0; }
    const uint8_t* bytes() const { return bytes_ ? bytes_->data() : nullptr; }
    std::span<const uint8_t> span() const { return {bytes(), length()}; }
    bool empty() const { return length() == 0; }

    friend bool operator==(const Data& a, const Data& b) {
        return a.length() == b.length() &&
               (a.length() == 0 || std::equal(a.bytes(), a.bytes() + a.length(), b.bytes()));
    }

  private:
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

}  // namespace platform
