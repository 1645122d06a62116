// "Xelo4SoundRawDisplay", "Xelo4SoundBarDisplay" and "XeloSoundQCDisplay": the per-number
// state of the sound raw-wave, bar-graph and composition-graph windows, row × 12 + number.
#include "desktop/settings/sound_display_groups.h"

#include <array>
#include <limits>

#include "desktop/document/window_state.h"

namespace settings {

namespace {

namespace gate {
constexpr int kSoundChoices = 40956;  // older files give every number choice 0
}

// The version of the file being decoded while a decoder runs (any other store is current).
int decodingVersion = std::numeric_limits<int>::max();

struct Kind {
    int* open;
    WindowFrame* frames;
};
const Kind kKinds[] = {{&OpenRawwaveSound, boundsRawwaveSound},
                       {&Open2DBarGraphSound, boundsBargraphSound},
                       {&Open3DWaterFallBSSound, boundsWaterFallBSSound}};

// Frame components in row order 1..4: width, height, x, y.
float WindowFrame::*const kComponents[] = {&WindowFrame::width, &WindowFrame::height, &WindowFrame::x,
                                           &WindowFrame::y};

template <int K>
bool anyOpen() {
    return *kKinds[K].open != 0;
}
template <int K, int C>
int getFrame(int a, int) {
    return static_cast<int>(kKinds[K].frames[a].*kComponents[C]);
}
template <int K, int C>
void setFrame(int a, int, int v) {
    kKinds[K].frames[a].*kComponents[C] = static_cast<float>(v);
}

template <float* A>
float getScale(int a, int) {
    return A[a];
}
template <float* A>
void setScale(int a, int, float v) {
    A[a] = v;
}
template <int* A>
int getChoice(int a, int) {
    return A[a];
}
template <int* A>
void setChoice(int a, int, int v) {
    A[a] = decodingVersion >= gate::kSoundChoices ? v : 0;
}

// The composition-graph group has one version gate for all of it (the readers' own).
template <int* A>
void setPlain(int a, int, int v) {
    A[a] = v;
}

template <int K>
constexpr Row frameRow(Row r, const char* closed) {
    r.saveIf = anyOpen<K>;
    r.unsaved = closed;
    return r;
}

template <int K>
constexpr std::array<Row, 4> frameRows() {
    return {frameRow<K>(intCell(getFrame<K, 0>, setFrame<K, 0>), "655"),
            frameRow<K>(intCell(getFrame<K, 1>, setFrame<K, 1>), "552"),
            frameRow<K>(intCell(getFrame<K, 2>, setFrame<K, 2>), "400"),
            frameRow<K>(intCell(getFrame<K, 3>, setFrame<K, 3>), "400")};
}

constexpr auto kRawFrames = frameRows<0>();
constexpr auto kBarFrames = frameRows<1>();
constexpr auto kQCFrames = frameRows<2>();

const Row kRawRows[kSoundRawRows] = {
    Row{},
    kRawFrames[0],
    kRawFrames[1],
    kRawFrames[2],
    kRawFrames[3],
    frameRow<0>(realCell(getScale<RawwaveH>, setScale<RawwaveH>), "0.7"),
    frameRow<0>(realCell(getScale<RawwaveW>, setScale<RawwaveW>), "1.0"),
    frameRow<0>(realCell(getScale<RawwaveV>, setScale<RawwaveV>), "0.0"),
    frameRow<0>(realCell(getScale<RawwaveF>, setScale<RawwaveF>), "0.0"),
    frameRow<0>(intCell(getChoice<selectCHXXSound>, setChoice<selectCHXXSound>), "0"),
    frameRow<0>(intCell(getChoice<selectBCHXXSound>, setChoice<selectBCHXXSound>), "0"),
    frameRow<0>(intCell(getChoice<viewAXSound>, setChoice<viewAXSound>), "0"),
};

const Row kBarRows[kSoundBarRows] = {
    Row{},
    kBarFrames[0],
    kBarFrames[1],
    kBarFrames[2],
    kBarFrames[3],
    frameRow<1>(intCell(getChoice<selectCHSoundX>, setChoice<selectCHSoundX>), "0"),
    frameRow<1>(intCell(getChoice<selectBCHSoundX>, setChoice<selectBCHSoundX>), "0"),
    frameRow<1>(intCell(getChoice<viewABarSoundX>, setChoice<viewABarSoundX>), "0"),
};

const Row kQCRows[kSoundQCRows] = {
    Row{},
    kQCFrames[0],
    kQCFrames[1],
    kQCFrames[2],
    kQCFrames[3],
    frameRow<2>(intCell(getChoice<setupLineModeX>, setPlain<setupLineModeX>), "0"),
    frameRow<2>(intCell(getChoice<setBrainChannelX>, setPlain<setBrainChannelX>), "0"),
    frameRow<2>(intCell(getChoice<setFontSizeX>, setPlain<setFontSizeX>), "0"),
    frameRow<2>(intCell(getChoice<setColorImageX>, setPlain<setColorImageX>), "0"),
    frameRow<2>(intCell(getChoice<SetTopSideImageONX>, setPlain<SetTopSideImageONX>), "0"),
    frameRow<2>(intCell(getChoice<QCgraphNumberX>, setPlain<QCgraphNumberX>), "0"),
};

const Group kRaw{"Xelo4SoundRawDisplay",
                 "putXelo4SoundRawDisplay",
                 Shape::Setups,
                 kSoundDisplaySetups,
                 false,
                 kRawRows,
                 "totalNumberOfInfoX putXelo4SoundRawDisplay =%d",
                 "totalNumberOfInfoX=%d"};
const Group kBar{"Xelo4SoundBarDisplay",
                 "putXelo4SoundBarDisplay",
                 Shape::Setups,
                 kSoundDisplaySetups,
                 false,
                 kBarRows,
                 "totalNumberOfInfoX putXelo4SoundBarDisplay =%d",
                 "totalNumberOfInfoX=%d"};

const Group kQC{"XeloSoundQCDisplay",
                "putXeloSoundQCDisplay",
                Shape::Setups,
                kSoundDisplaySetups,
                false,
                kQCRows,
                "totalNumberOfInfoX putXeloSoundQCDisplay =%d",
                "totalNumberOfInfoX=%d"};

void decode(const Group& g, const platform::PlistValue& document, int version) {
    decodingVersion = version;
    decodeGroup(g, document, version);
    decodingVersion = std::numeric_limits<int>::max();
}

}  // namespace

const Group& soundRawDisplayGroup() { return kRaw; }
const Group& soundBarDisplayGroup() { return kBar; }
const Group& soundQCDisplayGroup() { return kQC; }

}  // namespace settings

std::optional<std::string> getXelo4SoundRawDisplay(int row, int setup) {
    return settings::encodeElement(settings::soundRawDisplayGroup(), row, setup);
}
std::optional<std::string> getXelo4SoundBarDisplay(int row, int setup) {
    return settings::encodeElement(settings::soundBarDisplayGroup(), row, setup);
}
void putXelo4SoundRawDisplay(const platform::PlistValue& document, int version) {
    settings::decode(settings::soundRawDisplayGroup(), document, version);
}
void putXelo4SoundBarDisplay(const platform::PlistValue& document, int version) {
    settings::decode(settings::soundBarDisplayGroup(), document, version);
}

std::optional<std::string> getXeloSoundQCDisplay(int row, int setup) {
    return settings::encodeElement(settings::soundQCDisplayGroup(), row, setup);
}
void putXeloSoundQCDisplay(const platform::PlistValue& document, int version) {
    settings::decode(settings::soundQCDisplayGroup(), document, version);
}
