// "Xelo4Display" and "Xelo4DisplayColor": flat groups, one element a row, no version gates.
#include "desktop/settings/display_groups.h"

#include <array>
#include <iterator>
#include <utility>

#include "desktop/document/globals.h"
#include "desktop/settings/color_channels.h"

namespace settings {

namespace {

// [bindings] ----------------------------------------------------------------------------
// Rows not bound yet keep their values here.
struct Bindings {
    std::array<DisplayValue, kDisplayRows> rows{};
    std::array<int, kDisplayRows> ownInt{};
    std::array<float, kDisplayRows> ownReal{};
};
Bindings& bindings() {
    static Bindings b;
    return b;
}

template <int R>
int getInt(int, int) {
    Bindings& b = bindings();
    if (int* const* p = std::get_if<int*>(&b.rows[R])) return **p;
    return b.ownInt[R];
}
template <int R>
void setInt(int, int, int v) {
    Bindings& b = bindings();
    if (int* const* p = std::get_if<int*>(&b.rows[R]))
        **p = v;
    else
        b.ownInt[R] = v;
}
template <int R>
float getReal(int, int) {
    Bindings& b = bindings();
    if (float* const* p = std::get_if<float*>(&b.rows[R])) return **p;
    if (double* const* p = std::get_if<double*>(&b.rows[R])) return static_cast<float>(**p);
    return b.ownReal[R];
}
template <int R>
void setReal(int, int, float v) {
    Bindings& b = bindings();
    if (float* const* p = std::get_if<float*>(&b.rows[R]))
        **p = v;
    else if (double* const* p = std::get_if<double*>(&b.rows[R]))
        **p = v;
    else
        b.ownReal[R] = v;
}

// [Xelo4Display] -------------------------------------------------------------------------

template <int R>
constexpr Row intRow(const char* trace) {
    Row r = intCell(getInt<R>, setInt<R>);
    r.trace = trace;
    return r;
}
template <int R>
constexpr Row realRow(const char* trace) {
    Row r = realCell(getReal<R>, setReal<R>);
    r.trace = trace;
    return r;
}

const Row kDisplayRowTable[] = {
    Row{},
    intRow<1>("DrawBothside=%d"),
    intRow<2>("Draw2DBothside=%d"),
    intRow<3>("setDCNumber=%d"),
    intRow<4>("ShowTextBSMix=%d"),
    intRow<5>("AlwaysUpdateBSX=%d"),
    intRow<6>("rawwaveWindowing=%d"),
    intRow<7>("autoGainRawData=%d"),
    realRow<8>("PeakHoldColorX0=%f"),
    realRow<9>("PeakHoldColorX1=%f"),
    realRow<10>("PeakHoldColorX2=%f"),
    realRow<11>("PeakHoldColorX3=%f"),
    realRow<12>("GridColorX0=%f"),
    realRow<13>("GridColorXX1=%f"),
    realRow<14>("GridColorX2=%f"),
    realRow<15>("GridColorX3=%f"),
    realRow<16>("GridColorY0=%f"),
    realRow<17>("GridColorY1=%f"),
    realRow<18>("GridColorY2=%f"),
    realRow<19>("GridColorY3=%f"),
    intRow<20>("PeakHoldColorX=%d"),
    intRow<21>("PeakHoldSizeX=%d"),
    intRow<22>("ShowPeakHoldX=%d"),
    realRow<23>("PeakHoldSizeX=%f"),
    intRow<24>("ShowGrid2DBarX=%d"),
    intRow<25>("GridSize2DBarX=%d"),
    intRow<26>("AutoGainRawwaveX=%d"),
    intRow<27>("PeakHoldModeX=%d"),
    realRow<28>("ColorGainSliderX=%f"),
    realRow<29>("ColorOffsetSliderX=%f"),
    realRow<30>("ColorGainBSMixSliderX=%f"),
    realRow<31>("ColorOffsetBSMixSliderX=%f"),
    intRow<32>("setPeakModeX=%d"),
    intRow<33>("setBSPeakModeX=%d"),
    intRow<34>("setFqTextModeX=%d"),
    intRow<35>("setBSFqTextModeX=%d"),
    intRow<36>("setMaterialX=%d"),
    intRow<37>("setPeakWFModeX=%d"),
    intRow<38>("setGridSize2DBarNumberX=%d"),
    intRow<39>("setPeakHoldSize2DBarX=%d"),
    intRow<40>("setAutoGainRawwaveX=%d"),
    intRow<41>("setPeakHoldModeX=%d"),
    intRow<42>("setColorGainAnimationX=%d"),
    intRow<43>("setColorOffsetAnimationX=%d"),
    intRow<44>("setColorGainBSMixAnimationX=%d"),
    intRow<45>("setColorOffsetBSMixAnimationX=%d"),
    intRow<46>("setPeakSizeX=%d"),
    intRow<47>("setBSPeakSizeX=%d"),
    intRow<48>("setTopMaterialX=%d"),
    intRow<49>("set2DMaterialX=%d"),
    intRow<50>("setBSTopMaterialX=%d"),
    intRow<51>("setBSMaterialX=%d"),
    intRow<52>("setPeakWFSizeX=%d"),
    intRow<53>("setPeakWFMaterialX=%d"),
    intRow<54>("ShowPeakLine=%d"),
    intRow<55>("ShowHorizontalLine=%d"),
    intRow<56>("setHorizontalLineModeX=%d"),
};
static_assert(std::size(kDisplayRowTable) == kDisplayRows);

const Group kDisplay{"Xelo4Display",
                     "putXelo4Display",
                     Shape::Single,
                     1,
                     false,
                     kDisplayRowTable,
                     "totalNumberOfInfoX putXelo4Display =%d",
                     "totalNumberOfInfoX=%d"};

// [Xelo4DisplayColor] -----------------------------------------------------------------------
// Rows 1..16: four views, each alpha, blue, green, red. A view's block starts a new block of
// four calls, so a block cut short before it does not shift this one.

template <int Row1>
constexpr ColorView viewOf() {
    return static_cast<ColorView>((Row1 - 1) / 4);
}
template <int Row1>
constexpr int componentOf() {
    return 3 - (Row1 - 1) % 4;
}
template <int Row1>
float getComponent(int, int) {
    return fourCallColor(viewOf<Row1>()).get(componentOf<Row1>());
}
template <int Row1>
void setComponent(int, int, float v) {
    FourCallColor& channel = fourCallColor(viewOf<Row1>());
    if ((Row1 - 1) % 4 == 0 && channel.restart) channel.restart();
    channel.set(componentOf<Row1>(), v);
}

template <int... Rows>
constexpr std::array<Row, sizeof...(Rows) + 1> colorRows(std::integer_sequence<int, Rows...>) {
    return {Row{}, realCell(getComponent<Rows + 1>, setComponent<Rows + 1>)...};
}
const auto kColorRowTable = colorRows(std::make_integer_sequence<int, 16>());
static_assert(kColorRowTable.size() == kDisplayColorRows);

const Group kDisplayColor{"Xelo4DisplayColor",
                          "putXelo4DisplayColor",
                          Shape::Single,
                          1,
                          false,
                          kColorRowTable,
                          "totalNumberOfInfoX putXelo4DisplayColor=%d",
                          "totalNumberOfInfoX=%d"};

}  // namespace

void bindDisplayGroup(std::span<const DisplayValue> rows) {
    Bindings& b = bindings();
    for (size_t i = 0; i < rows.size() && i + 1 < b.rows.size(); ++i) b.rows[i + 1] = rows[i];
}

DisplayValue displayBinding(int row) {
    return row > 0 && row < kDisplayRows ? bindings().rows[static_cast<size_t>(row)] : DisplayValue{};
}

const Group& displayGroup() { return kDisplay; }
const Group& displayColorGroup() { return kDisplayColor; }

}  // namespace settings

std::optional<std::string> getXelo4Display(int row) {
    return settings::encodeElement(settings::displayGroup(), row, 0);
}
std::optional<std::string> getXelo4DisplayColor(int row) {
    return settings::encodeElement(settings::displayColorGroup(), row, 0);
}
void putXelo4Display(const platform::PlistValue& document, int version) {
    settings::decodeGroup(settings::displayGroup(), document, version);
}
void putXelo4DisplayColor(const platform::PlistValue& document, int version) {
    settings::decodeGroup(settings::displayColorGroup(), document, version);
}
