#include "common/link/phone_record.h"

#include <cmath>
#include <cstring>

namespace phonelink {

Record makeRecord(int MSG1, int MSG2, int MSG3, const uint8_t* data) {
    Record r{};
    r[1] = static_cast<uint8_t>(MSG1 & 0xff);
    r[2] = static_cast<uint8_t>(MSG2 & 0xff);
    r[3] = static_cast<uint8_t>(MSG3 & 0xff);
    if (data) std::memcpy(r.data() + kHeaderSize, data, kDataSize);
    return r;
}

Mode decodeMode(int m, Side side) {
    const int q = (m - 1) / 4;  // toward zero: m = 0 gives 0
    Mode mode{q, (m - 1) - 4 * q};
    if (side == Side::Desktop && mode.A > 1) mode.A = 0;
    return mode;
}

uint8_t lowByte(double value) {
    if (!std::isfinite(value)) return 0;
    // Reduce before converting, so sums beyond the int range stay defined.
    const double whole = std::trunc(value);
    const double reduced = std::fmod(whole, 256.0);
    return static_cast<uint8_t>(static_cast<int>(reduced < 0 ? reduced + 256.0 : reduced) & 0xff);
}

void fillEEGSpectrumBlock(uint8_t* block, const std::function<double(int, int)>& x) {
    for (int k = 0; k < 32; ++k) {
        block[k] = lowByte(x(0, 2 * k) + x(0, 2 * k + 1));
        block[32 + k] = lowByte(x(1, 2 * k) + x(1, 2 * k + 1));
    }
}

bool fillSoundSpectrumBlock(uint8_t* block, const float* a, const float* b, int grid) {
    const int group = grid == 64 ? 2 : grid == 128 ? 4 : 0;
    if (group == 0) return false;
    for (int k = 0; k < 32; ++k) {
        float sa = 0, sb = 0;
        for (int j = 0; j < group; ++j) {
            sa += a[group * k + j];
            sb += b[group * k + j];
        }
        block[k] = lowByte(sa);
        block[32 + k] = lowByte(sb);
    }
    return true;
}

void fillBandBlock(uint8_t* block, const float gain[2], const std::function<float(int, int)>& level) {
    for (int s = 0; s < 2; ++s)
        for (int b = 1; b <= 8; ++b) {
            const float product = gain[s] * level(b, s);
            std::memset(block + 32 * s + 4 * (b - 1), lowByte(product), 4);
        }
}

void fillTextBlock(uint8_t* block, std::string_view text) {
    std::memset(block, 0, kDataSize);
    if (text.size() <= kTextBytes) std::memcpy(block, text.data(), text.size());
    block[kTextBytes] = static_cast<uint8_t>(text.size() & 0xff);
}

std::string_view textOfBlock(const uint8_t* block) {
    const size_t n = block[kTextBytes];
    if (n > kTextBytes) return {};
    return {reinterpret_cast<const char*>(block), n};
}

const char* const kSelectNotificationNames[kButtons] = {
    "needUpdateselectNO1imageNotification",  "needUpdateselectNO2imageNotification",
    "needUpdateselectNO3imageNotification",  "needUpdateselectNO4imageNotification",
    "needUpdateselectNO5imageNotification",  "needUpdateselectNO6imageNotification",
    "needUpdateselectNO7imageNotification",  "needUpdateselectNO8imageNotification",
    "needUpdateselectNO9imageNotification",  "needUpdateselectNO10imageNotification",
    "needUpdateselectNO11imageNotification", "needUpdateselectNO12imageNotification",
    "needUpdateselectNO13imageNotification", "needUpdateselectNO14imageNotification",
    "needUpdateselectNO15imageNotification",
};

const char* const kUnselectNotificationNames[kButtons] = {
    "needUpdateUnselectNO1imageNotification",  "needUpdateUnselectNO2imageNotification",
    "needUpdateunselectNO3imageNotification",  "needUpdateunselectNO4imageNotification",
    "needUpdateUnselectNO5imageNotification",  "needUpdateUnselectNO6imageNotification",
    "needUpdateunselectNO7imageNotification",  "needUpdateunselectNO8imageNotification",
    "needUpdateUnselectNO9imageNotification",  "needUpdateUnselectNO10imageNotification",
    "needUpdateUnselectNO11imageNotification", "needUpdateUnselectNO12imageNotification",
    "needUpdateUnselectNO13imageNotification", "needUpdateUnselectNO14imageNotification",
    "needUpdateUnselectNO15imageNotification",
};

}  // namespace phonelink
