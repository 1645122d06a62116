#include "desktop/acquisition/bitrev.h"

#include <array>

namespace {
constexpr std::array<unsigned char, 256> makeTable() {
    std::array<unsigned char, 256> t{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned r = 0;
        for (int b = 0; b < 8; ++b)
            if (v & (1u << b)) r |= 0x80u >> b;
        t[v] = static_cast<unsigned char>(r);
    }
    return t;
}
constexpr auto kReversed = makeTable();
static_assert(kReversed[1] == 128 && kReversed[3] == 192 && kReversed[255] == 255);
}  // namespace

unsigned bitRev8MK(unsigned v) { return v < 256 ? kReversed[v] : 0; }
unsigned bitRevRev8MK(unsigned v) { return v < 256 ? kReversed[v] : 0; }

std::atomic<int> bitrev[256];
