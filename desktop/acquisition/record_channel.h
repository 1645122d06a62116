#pragma once
// One channel's record buffer: a growable array of samples whose new entries read as zero
// without being written. A full recording's buffers are hundreds of megabytes; filling them
// with zeros when they grow would make the thread that sizes them (the main thread, when a
// note opens) touch every page once, only for the decoding workers to write it again. Here
// the storage comes zeroed from the allocator (large blocks as fresh pages the kernel gives
// zeroed on first touch), so each page is first touched by whoever writes it.
// Not thread-safe: the owner's lock guards growing and shrinking.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace acquisition {

class RecordChannel {
  public:
    RecordChannel() = default;
    ~RecordChannel() { std::free(data_); }
    RecordChannel(const RecordChannel&) = delete;
    RecordChannel& operator=(const RecordChannel&) = delete;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int32_t* data() { return data_; }
    const int32_t* data() const { return data_; }
    int32_t& operator[](size_t i) { return data_[i]; }
    int32_t operator[](size_t i) const { return data_[i]; }
    int32_t* begin() { return data_; }
    int32_t* end() { return data_ + size_; }
    const int32_t* begin() const { return data_; }
    const int32_t* end() const { return data_ + size_; }

    // Entries past n are dropped; new ones are 0. Throws std::bad_alloc when no memory is left.
    void resize(size_t n) {
        if (n > size_) {
            reserveFor(n);
            // Entries once in use and dropped since are zeroed; beyond them the storage
            // still is as the allocator gave it.
            const size_t dirty = std::min(n, used_);
            if (dirty > size_) std::memset(data_ + size_, 0, (dirty - size_) * sizeof(int32_t));
            used_ = std::max(used_, n);
        }
        size_ = n;
    }
    // As resize(n), the new entries set to value.
    void resize(size_t n, int32_t value) {
        const size_t old = size_;
        resize(n);
        if (value != 0)
            for (size_t i = old; i < n; ++i) data_[i] = value;
    }

  private:
    void reserveFor(size_t n) {
        if (n <= capacity_) return;
        // Grown as a vector grows, so appending a little at a time stays linear.
        const size_t capacity = std::max(n, size_ + size_);
        if (capacity > SIZE_MAX / sizeof(int32_t)) throw std::bad_alloc();
        auto* fresh = static_cast<int32_t*>(std::calloc(capacity, sizeof(int32_t)));
        if (fresh == nullptr) throw std::bad_alloc();
        if (size_ > 0) std::memcpy(fresh, data_, size_ * sizeof(int32_t));
        std::free(data_);
        data_ = fresh;
        capacity_ = capacity;
        used_ = size_;
    }

    int32_t* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    size_t used_ = 0;  // entries past this were never in use since the storage was allocated
};

}  // namespace acquisition
