// The sound waterfall's settings groups:
// - "Xelo4SoundWindowDisplay" (20 rows x 12 window numbers): the twelve element rows, the
//   frame (whole points) and the source, view-mode and full-view choices of each number;
//   while no sound waterfall window is open the frame and choices are written as the fixed
//   texts of a closed window; files older than version 40956 give every choice 0.
// - "Xelo4SoundWaterfallWindow" (17 rows): the drawing settings all windows share.
// - "Xelo4SoundWindowDisplayColor" (17 rows x 12): each number's background colour of the
//   sound waterfall, bar-graph and raw-wave views, alpha first; rows 5..8 are never applied.
//   A view's block of four rows starts a new block of the view's four-call counter, and a
//   group cut short leaves every counter at the start of a block.
// Main thread only.
#include <array>
#include <limits>
#include <utility>

#include "desktop/document/globals.h"
#include "desktop/document/settings_groups.h"
#include "desktop/document/window_state.h"
#include "desktop/settings/color_channels.h"
#include "desktop/settings/settings_group.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundAppController.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/sound-waterfall/globals.h"
#include "desktop/sound-waterfall/sound_waterfall_groups.h"

using settings::Row;

namespace {

constexpr int kChoicesGate = 40956;  // older files give every number's choices 0

// The version of the file being decoded while a decoder runs.
int decodingVersion = std::numeric_limits<int>::max();

// ---- "Xelo4SoundWindowDisplay" ----

template <int R>
int elementCell(int s, int) {
    return displayMode2DXSound[R][s];
}
template <int R>
void setElementCell(int s, int, int v) {
    displayMode2DXSound[R][s] = v;
}
template <int... R>
constexpr std::array<Row, sizeof...(R)> elementRows(std::integer_sequence<int, R...>) {
    return {settings::intCell(elementCell<R>, setElementCell<R>)...};
}

bool anyOpen() { return Open3DWaterFallSound != 0; }

float WindowFrame::*const kComponents[] = {&WindowFrame::width, &WindowFrame::height, &WindowFrame::x,
                                           &WindowFrame::y};
template <int C>
int frameCell(int s, int) {
    return static_cast<int>(boundsWaterFallSound[s].*kComponents[C]);
}
template <int C>
void setFrameCell(int s, int, int v) {
    boundsWaterFallSound[s].*kComponents[C] = static_cast<float>(v);
}
template <int* A>
int choiceCell(int s, int) {
    return A[s];
}
template <int* A>
void setChoiceCell(int s, int, int v) {
    A[s] = decodingVersion >= kChoicesGate ? v : 0;
}

constexpr Row closedRow(Row r, const char* closed) {
    r.saveIf = anyOpen;
    r.unsaved = closed;
    return r;
}

constexpr auto kElementRows = elementRows(std::make_integer_sequence<int, 12>{});
const Row kDisplayRows[kSoundWindowDisplayRows] = {
    Row{},
    kElementRows[0],
    kElementRows[1],
    kElementRows[2],
    kElementRows[3],
    kElementRows[4],
    kElementRows[5],
    kElementRows[6],
    kElementRows[7],
    kElementRows[8],
    kElementRows[9],
    kElementRows[10],
    kElementRows[11],
    closedRow(settings::intCell(frameCell<0>, setFrameCell<0>), "655"),
    closedRow(settings::intCell(frameCell<1>, setFrameCell<1>), "552"),
    closedRow(settings::intCell(frameCell<2>, setFrameCell<2>), "400"),
    closedRow(settings::intCell(frameCell<3>, setFrameCell<3>), "400"),
    closedRow(settings::intCell(choiceCell<selectXCHNXYSound>, setChoiceCell<selectXCHNXYSound>), "0"),
    closedRow(settings::intCell(choiceCell<selectBXCHNXYSound>, setChoiceCell<selectBXCHNXYSound>), "0"),
    closedRow(settings::intCell(choiceCell<viewA2DXSound>, setChoiceCell<viewA2DXSound>), "0"),
};

const settings::Group kDisplay{"Xelo4SoundWindowDisplay",
                               "putXelo4SoundWindowDisplay",
                               settings::Shape::Setups,
                               12,
                               false,
                               kDisplayRows,
                               "totalNumberOfInfoX putXelo4SoundWindowDisplay =%d",
                               "totalNumberOfInfoX=%d"};

// ---- "Xelo4SoundWaterfallWindow" ----

template <int* V>
int intSetting(int, int) {
    return *V;
}
template <int* V>
void setIntSetting(int, int, int v) {
    *V = v;
}
template <float* V>
float realSetting(int, int) {
    return *V;
}
template <float* V>
void setRealSetting(int, int, float v) {
    *V = v;
}
template <int* V>
constexpr Row intRow() {
    return settings::intCell(intSetting<V>, setIntSetting<V>);
}
template <float* V>
constexpr Row realRow() {
    return settings::realCell(realSetting<V>, setRealSetting<V>);
}

const Row kWindowRows[kSoundWaterfallWindowRows] = {
    Row{},
    intRow<&Draw2DBothsideSound>(),
    intRow<&ShowPeakLineSound>(),
    intRow<&setPeakWFModeXZSound>(),
    intRow<&setPeakWFSizeXZSound>(),
    intRow<&setPeakModeXSound>(),
    intRow<&setPeakSizeXSound>(),
    intRow<&setTopMaterialXSound>(),
    intRow<&setMaterialXSound>(),
    intRow<&displayUnnModeX>(),
    intRow<&textureModeX>(),
    realRow<&PColor_valueX>(),
    realRow<&FColor_valueX>(),
    intRow<&NoteLabelX>(),
    intRow<&StartFrequencyXXX>(),
    intRow<&ShowHorizontalLineSound>(),
    intRow<&RunTextureXSound>(),
};

const settings::Group kWindow{"Xelo4SoundWaterfallWindow",
                              "putXelo4SoundWaterfallWindow",
                              settings::Shape::Single,
                              1,
                              false,
                              kWindowRows,
                              "totalNumberOfInfoX putXelo4SoundWaterfallWindow =%d",
                              "totalNumberOfInfoX=%d"};

// ---- "Xelo4SoundWindowDisplayColor" ----

// Rows 1..4 the waterfall view, 9..12 the bar-graph view, 13..16 the raw-wave view; each
// alpha, blue, green, red.
void restartWaterfallCount() { WinColorSound = 0; }
void restartCounts() {
    restartWaterfallCount();
    for (ColorView v : {ColorView::SoundBargraph, ColorView::SoundRawwave})
        if (const FourCallColor& c = fourCallColor(v); c.restart) c.restart();
}

template <int Row1>
constexpr int componentOf() {
    return 3 - (Row1 - 1) % 4;
}
template <int Row1>
float waterfallColour(int s, int) {
    return AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView().getBackgroundColor(componentOf<Row1>(), s);
}
template <int Row1>
void setWaterfallColour(int s, int, float v) {
    if (Row1 == 1 && s == 0) restartWaterfallCount();
    AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView().setBackgroundColorA(componentOf<Row1>(), v, s);
}
template <ColorView V, int Row1>
float viewColour(int s, int) {
    const FourCallColor& c = fourCallColor(V);
    return c.getAt ? c.getAt(componentOf<Row1>(), s) : 0.0f;
}
template <ColorView V, int Row1>
void setViewColour(int s, int, float v) {
    FourCallColor& c = fourCallColor(V);
    if ((Row1 - 1) % 4 == 0 && s == 0 && c.restart) c.restart();
    if (c.setAt) c.setAt(componentOf<Row1>(), v, s);
}
constexpr Row unused() {
    Row r{};
    r.kind = settings::Kind::Constant;
    r.constant = "1.0";
    return r;
}
template <int Row1>
constexpr Row waterfallRow() {
    return settings::realCell(waterfallColour<Row1>, setWaterfallColour<Row1>);
}
template <ColorView V, int Row1>
constexpr Row viewRow() {
    return settings::realCell(viewColour<V, Row1>, setViewColour<V, Row1>);
}

const Row kColourRows[kSoundWindowDisplayColorRows] = {
    Row{},
    waterfallRow<1>(),
    waterfallRow<2>(),
    waterfallRow<3>(),
    waterfallRow<4>(),
    unused(),
    unused(),
    unused(),
    unused(),
    viewRow<ColorView::SoundBargraph, 9>(),
    viewRow<ColorView::SoundBargraph, 10>(),
    viewRow<ColorView::SoundBargraph, 11>(),
    viewRow<ColorView::SoundBargraph, 12>(),
    viewRow<ColorView::SoundRawwave, 13>(),
    viewRow<ColorView::SoundRawwave, 14>(),
    viewRow<ColorView::SoundRawwave, 15>(),
    viewRow<ColorView::SoundRawwave, 16>(),
};

const settings::Group kColour{"Xelo4SoundWindowDisplayColor",
                              "putXelo4SoundWindowDisplayColor",
                              settings::Shape::Setups,
                              12,
                              false,
                              kColourRows,
                              "totalNumberOfInfoX putXelo4SoundWindowDisplayColor =%d",
                              "totalNumberOfInfoX=%d"};

void decode(const settings::Group& g, const platform::PlistValue& document, int version) {
    decodingVersion = version;
    settings::decodeGroup(g, document, version);
    decodingVersion = std::numeric_limits<int>::max();
}

void registerGroup(const settings::Group& g, void (*put)(const platform::PlistValue&, int)) {
    SettingsGroupCodec codec;
    codec.encode = [&g] { return settings::encodeGroup(g); };
    codec.decode = [put](const platform::PlistValue& document) { put(document, XeloversionNumber); };
    registerSettingsGroup(g.key, std::move(codec));
}

}  // namespace

const settings::Group& soundWindowDisplayGroup() { return kDisplay; }
const settings::Group& soundWaterfallWindowGroup() { return kWindow; }
const settings::Group& soundWindowDisplayColorGroup() { return kColour; }

void putXelo4SoundWindowDisplay(const platform::PlistValue& document, int version) {
    decode(kDisplay, document, version);
}
void putXelo4SoundWaterfallWindow(const platform::PlistValue& document, int version) {
    decode(kWindow, document, version);
}
void putXelo4SoundWindowDisplayColor(const platform::PlistValue& document, int version) {
    // However the array ends, every view's next colour write starts a block of four.
    decode(kColour, document, version);
    restartCounts();
}

void registerSoundWaterfallGroups() {
    registerGroup(kDisplay, putXelo4SoundWindowDisplay);
    registerGroup(kWindow, putXelo4SoundWaterfallWindow);
    registerGroup(kColour, putXelo4SoundWindowDisplayColor);
}
