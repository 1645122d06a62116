#pragma once
// QuickDraw's pseudo-random numbers: a 31-bit seed stepped by the minimal standard rule
// (seed × 16807 mod 2^31 − 1), each draw the seed's low 16 bits as a signed value, where
// −32768 stands for 0, so draws lie in −32767..32767. The process has one seed, as
// QuickDraw had; tests set it to get the same draws again. Main thread only.
#include <cstdint>

namespace platform {

class QuickDrawRandom {
  public:
    explicit QuickDrawRandom(int32_t seed = 1) { setSeed(seed); }
    // A seed of 0 (or one that is 0 modulo 2^31 − 1) would stay 0: it is taken as 1.
    void setSeed(int32_t seed) {
        const int64_t s = static_cast<int64_t>(seed) % kModulus;
        seed_ = s == 0 ? 1 : (s < 0 ? s + kModulus : s);
    }
    int32_t seed() const { return static_cast<int32_t>(seed_); }
    int16_t next() {
        seed_ = seed_ * 16807 % kModulus;
        const auto low = static_cast<int16_t>(static_cast<uint16_t>(seed_ & 0xFFFF));
        return low == INT16_MIN ? int16_t{0} : low;
    }

  private:
    static constexpr int64_t kModulus = 2147483647;
    int64_t seed_ = 1;
};

// The process's generator (QuickDraw's randSeed) and its draw.
inline QuickDrawRandom& quickDrawRandom() {
    static QuickDrawRandom generator;
    return generator;
}
inline int16_t Random() { return quickDrawRandom().next(); }

}  // namespace platform
