// "XeloFrontDisplay" and "XeloRerizEreriFrontDisplay": 7 rows × 12 instances each, the
// frame, display gain and mode of the front windows of one family per instance.
#include "desktop/settings/front_groups.h"

#include <array>
#include <iterator>
#include <limits>

#include "desktop/acquisition/globals.h"
#include "desktop/document/front_state.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"

namespace settings {

namespace {

namespace gate {
constexpr int kFrontValues = 50030;  // older files give every instance the fixed values
}

// The version of the file being decoded while a decoder runs (any other store is current).
int decodingVersion = std::numeric_limits<int>::max();

struct Family {
    int* open;
    WindowFrame* frames;
    float* gains;
    int* modes;
};
const Family kFamilies[] = {
    {&OpenRoundBrain, AMRoundBrainWindow, RawDisplayGain, RoundBrainMode},
    {&OpenRoundRerizEreri, AMRoundRerizEreriWindow, RawRerizEreriDisplayGain, RoundRerizEreriMode},
};

// Frame components in row order 1..4: width, height, x, y.
float WindowFrame::*const kComponents[] = {&WindowFrame::width, &WindowFrame::height, &WindowFrame::x,
                                           &WindowFrame::y};
// What older files restore, by row 1..6.
constexpr float kOlderValues[] = {655, 552, 400, 400, 0, 0};

template <int F>
bool anyOpen() {
    return *kFamilies[F].open != 0;
}
bool notBrainDataOnly() { return setOpenBrainDataOnlyActionX.load() == 0; }

template <int F, int C>
int getFrame(int a, int) {
    return static_cast<int>(kFamilies[F].frames[a].*kComponents[C]);
}
template <int F, int C>
void setFrame(int a, int, int v) {
    kFamilies[F].frames[a].*kComponents[C] =
        decodingVersion >= gate::kFrontValues ? static_cast<float>(v) : kOlderValues[C];
}
template <int F>
float getGain(int a, int) {
    return kFamilies[F].gains[a];
}
template <int F>
void setGain(int a, int, float v) {
    kFamilies[F].gains[a] = decodingVersion >= gate::kFrontValues ? v : kOlderValues[4];
}
template <int F>
int getMode(int a, int) {
    return kFamilies[F].modes[a];
}
template <int F>
void setMode(int a, int, int v) {
    kFamilies[F].modes[a] = decodingVersion >= gate::kFrontValues ? v : static_cast<int>(kOlderValues[5]);
}

constexpr Row guarded(Row r, bool (*open)(), const char* unsaved) {
    r.saveIf = open;
    r.unsaved = unsaved;
    r.readIf = notBrainDataOnly;
    return r;
}

template <int F>
constexpr std::array<Row, kFrontRows> familyRows() {
    return {Row{},
            guarded(intCell(getFrame<F, 0>, setFrame<F, 0>), anyOpen<F>, "570"),
            guarded(intCell(getFrame<F, 1>, setFrame<F, 1>), anyOpen<F>, "237"),
            guarded(intCell(getFrame<F, 2>, setFrame<F, 2>), anyOpen<F>, "400"),
            guarded(intCell(getFrame<F, 3>, setFrame<F, 3>), anyOpen<F>, "400"),
            guarded(realCell(getGain<F>, setGain<F>), anyOpen<F>, "0.0"),
            guarded(intCell(getMode<F>, setMode<F>), anyOpen<F>, "0")};
}

const auto kBrainRows = familyRows<0>();
const auto kSoundRows = familyRows<1>();

const Group kBrain{"XeloFrontDisplay",
                   "putXeloFrontDisplay",
                   Shape::Setups,
                   kFrontInstances,
                   false,
                   kBrainRows,
                   "totalNumberOfInfoX putXeloFrontDisplay =%d",
                   "totalNumberOfInfoX=%d"};
const Group kSound{"XeloRerizEreriFrontDisplay",
                   "putXeloRerizEreriFrontDisplay",
                   Shape::Setups,
                   kFrontInstances,
                   false,
                   kSoundRows,
                   "totalNumberOfInfoX putXeloRerizEreriFrontDisplay =%d",
                   "totalNumberOfInfoX=%d"};

void decode(const Group& g, const platform::PlistValue& document, int version) {
    decodingVersion = version;
    decodeGroup(g, document, version);
    decodingVersion = std::numeric_limits<int>::max();
}

}  // namespace

const Group& frontDisplayGroup() { return kBrain; }
const Group& rerizEreriFrontDisplayGroup() { return kSound; }

}  // namespace settings

std::optional<std::string> getXeloFrontDisplay(int row, int setup) {
    return settings::encodeElement(settings::frontDisplayGroup(), row, setup);
}
std::optional<std::string> getXeloRerizEreriFrontDisplay(int row, int setup) {
    return settings::encodeElement(settings::rerizEreriFrontDisplayGroup(), row, setup);
}
void putXeloFrontDisplay(const platform::PlistValue& document, int version) {
    settings::decode(settings::frontDisplayGroup(), document, version);
}
void putXeloRerizEreriFrontDisplay(const platform::PlistValue& document, int version) {
    settings::decode(settings::rerizEreriFrontDisplayGroup(), document, version);
}
