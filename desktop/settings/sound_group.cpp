// "Xelo4Sound": the only group of the mixed shape. Its rows are made from the table of the
// players' per-slot arrays and the table of their file lists, so a row, its label and its
// array cannot drift apart.
#include "desktop/settings/sound_group.h"

#include <array>
#include <utility>

#include "desktop/document/globals.h"
#include "desktop/document/sound_slots.h"
#include "desktop/settings/accessors.h"

namespace settings {

namespace {

constexpr int kSlotRun = kSoundSlotEntries + 1;  // the label and the eleven entries
constexpr int kPathRun = kSoundPathEntries + 1;  // the label and the 128 paths
constexpr int kScalarRun = 2;                    // the label and the value
constexpr int kFirstPathRow = 1 + static_cast<int>(std::size(kSoundSlotArrays));

// Entry `a` of a per-slot array or a file list, by its place in the tables. The decoder's
// fixed loops keep `a` within the eleven entries or the 128 paths.
template <size_t R>
int slotI(int a, int) {
    return kSoundSlotArrays[R].ints[a];
}
template <size_t R>
void setSlotI(int a, int, int v) {
    kSoundSlotArrays[R].ints[a] = v;
}
template <size_t R>
float slotF(int a, int) {
    return kSoundSlotArrays[R].reals[a];
}
template <size_t R>
void setSlotF(int a, int, float v) {
    kSoundSlotArrays[R].reals[a] = v;
}
template <size_t S>
std::string path(int a, int) {
    return kSoundPathArrays[S].entries[a];
}
template <size_t S>
void setPath(int a, int, std::string_view text) {
    kSoundPathArrays[S].entries[a] = std::string(text);  // whole, whatever its length
}

template <size_t R>
constexpr Row slotRow() {
    Row r{};
    if constexpr (kSoundSlotArrays[R].isInt())
        r = intCell(slotI<R>, setSlotI<R>);
    else
        r = realCell(slotF<R>, setSlotF<R>);
    r.label = kSoundSlotArrays[R].label;
    r.run = kSlotRun;
    return r;
}
template <size_t S>
constexpr Row pathRow() {
    Row r = textCell(path<S>, setPath<S>);
    r.label = kSoundPathArrays[S].label;
    r.run = kPathRun;
    return r;
}
constexpr Row blockRow(const char* label, IntGetter get, IntSetter set) {
    Row r = intCell(get, set);
    r.label = label;
    r.run = kScalarRun;
    return r;
}

template <size_t... R, size_t... S>
constexpr std::array<Row, kSoundGroupRows> makeRows(std::index_sequence<R...>, std::index_sequence<S...>) {
    Row count{};
    count.run = kSlotRun;
    std::array<Row, kSoundGroupRows> rows{count, slotRow<R>()..., pathRow<S>()...,
                                          blockRow("SoundBlockX:", access::scalarI<SoundBlockX>,
                                                   access::setScalarI<SoundBlockX>),
                                          blockRow("PlaySoundBlockX:", access::scalarI<PlaySoundBlockX>,
                                                   access::setScalarI<PlaySoundBlockX>)};
    rows[1].trace = "setSelectSoundNumberA=%d";  // with the spare entry, the last one stored
    rows[41].trace = "SoundBlockX=%d";
    rows[42].trace = "PlaySoundBlockX=%d";
    return rows;
}

constexpr auto kRows = makeRows(std::make_index_sequence<std::size(kSoundSlotArrays)>(),
                                std::make_index_sequence<kSoundPlayerSlots>());
static_assert(kFirstPathRow == 31 && kFirstPathRow + kSoundPlayerSlots == 41);

constexpr Group kGroup{"Xelo4Sound", "putXelo4Sound", Shape::Mixed, kSlotRun, true, kRows,
                           "totalNumberOfInfoX putXelo4Sound=%d", "totalNumberOfInfoX=%d"};
static_assert(elementCount(kGroup) == 1666);
static_assert(elementIndex(kGroup, 31, 0) == 372 && elementIndex(kGroup, 41, 1) == 1663 &&
              elementIndex(kGroup, 42, 1) == 1665);

}  // namespace

const Group& soundPlayerGroup() { return kGroup; }

}  // namespace settings

std::optional<std::string> getXelo4Sound(int row, int setup) {
    return settings::encodeElement(settings::soundPlayerGroup(), row, setup);
}

void putXelo4Sound(const platform::PlistValue& document, int version) {
    settings::decodeGroup(settings::soundPlayerGroup(), document, version);
}
