#pragma once
// The settings-group codec: one encoder and one decoder engine that run every group from a
// table of row descriptors. A group is an array of strings; row r, setup s sits at element
// r × setups + s (the brain-state groups: (r × 9 + record) × 8 + slot, which is the same
// thing with 72 setups; the mixed groups: each row a run of its own length, the runs back
// to back). Row 0 holds the row count in every element.
//
// Sections: [values] [rows] [groups] [engine]
//
// Main thread only (document open and save); the globals the rows reach are read by worker
// threads meanwhile and see a group applied row by row.
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/plist.h"

namespace settings {

// [values] -------------------------------------------------------------------------------
// Where a row's value lives. `a` is the instance (setup - 1 in labelled groups, the setup
// itself in the others, the brain-state record in the record groups) and `b` the slot of a
// record group (0 elsewhere). Scalar rows ignore both.
using IntGetter = int (*)(int a, int b);
using IntSetter = void (*)(int a, int b, int value);
using RealGetter = float (*)(int a, int b);
using RealSetter = void (*)(int a, int b, float value);
using TextGetter = std::string (*)(int a, int b);
using TextSetter = void (*)(int a, int b, std::string_view text);
using Condition = bool (*)();
// Called after one element was stored (the value is already in its global).
using ElementStep = void (*)(int a, int b);

// [rows] ---------------------------------------------------------------------------------
enum class Kind {
    Int,        // "%d", read with srtToLong
    Real,       // "%f" of the float widened to double, read with srtToFloat
    IntAsReal,  // "%d", read with srtToFloat and truncated toward zero (a few old scalars)
    Text,       // the text itself, copied whole
    Constant,   // a fixed text the decoder never reads (for example "non")
    ExactInt,   // "%d", read back exactly over the whole int range
    ExactReal,  // the shortest text that reads back to the same float (also inf and -0)
};

// Which setups the decoder reads of a row. The encoder always writes them all.
enum class Reads {
    All,    // every value setup (1..S-1 in labelled groups, 0..S-1 in the others)
    First,  // setup 0 only (scalars of the unlabelled groups)
    None,   // nothing
};

struct Row {
    Kind kind = Kind::Int;
    const char* label = nullptr;  // labelled groups: the text of setup 0 (record 0)
    IntGetter getI = nullptr;
    IntSetter setI = nullptr;
    RealGetter getF = nullptr;
    RealSetter setF = nullptr;
    TextGetter getS = nullptr;
    TextSetter setS = nullptr;
    const char* constant = nullptr;  // Kind::Constant: the text written
    int gate = 0;                    // lowest writer version the decoder reads the row from (0: all)
    Reads reads = Reads::All;
    Condition readIf = nullptr;       // the row is read only while this holds
    Condition saveIf = nullptr;       // the value is written only while this holds ...
    const char* unsaved = nullptr;    // ... else this text
    const char* trace = nullptr;      // printed after the row with the value last stored
    const char* traceOld = nullptr;   // the older decoder's form of `trace` (null: the same, "": none)
    const char* saveTrace = nullptr;  // printed by the encoder with the live value (value setups only)
    ElementStep afterElement = nullptr;
    int run = 0;  // Shape::Mixed: the row's element count, setup 0 (the label) included
};

// A row's value accessors; the groups add their label, gate, conditions and traces.
constexpr Row intCell(IntGetter get, IntSetter set) {
    Row r{};
    r.kind = Kind::Int;
    r.getI = get;
    r.setI = set;
    return r;
}
constexpr Row realCell(RealGetter get, RealSetter set) {
    Row r{};
    r.kind = Kind::Real;
    r.getF = get;
    r.setF = set;
    return r;
}
constexpr Row exactIntCell(IntGetter get, IntSetter set) {
    Row r = intCell(get, set);
    r.kind = Kind::ExactInt;
    return r;
}
constexpr Row exactRealCell(RealGetter get, RealSetter set) {
    Row r = realCell(get, set);
    r.kind = Kind::ExactReal;
    return r;
}
constexpr Row textCell(TextGetter get, TextSetter set) {
    Row r{};
    r.kind = Kind::Text;
    r.getS = get;
    r.setS = set;
    return r;
}

// [groups] -------------------------------------------------------------------------------
enum class Shape {
    Single,   // one element a row
    Setups,   // `setups` elements a row
    Records,  // 9 records × 8 slots a row, record 0 the label
    Mixed,    // each row its own `run` of elements, setup 0 the label (labelled groups only)
};

struct Group {
    const char* key;          // the dictionary key
    const char* decoderName;  // for the count trace, e.g. "putXelo4Analyze"
    Shape shape;
    int setups;     // elements a row: 1, 2, 12, 129 or 72 (Mixed: the count row's run)
    bool labelled;  // setup 0 (record 0) holds the row label
    std::span<const Row> rows;
    const char* countTrace;              // printed with the count read from element 0
    const char* rowZeroTrace;            // printed when row 0 is handled
    const char* versionTrace = nullptr;  // printed after the count with the writer's version
};

constexpr int kRecords = 9;
constexpr int kSlots = 8;

// Elements in a row of the group.
constexpr int setupsOf(const Group& g, int row) {
    return g.shape == Shape::Mixed ? g.rows[static_cast<size_t>(row)].run : g.setups;
}
// Element index of (row, setup) and of (row, record, slot).
constexpr int elementIndex(const Group& g, int row, int setup) {
    if (g.shape != Shape::Mixed) return row * g.setups + setup;
    int start = 0;
    for (int r = 0; r < row; ++r) start += setupsOf(g, r);
    return start + setup;
}
constexpr int elementIndex(int row, int record, int slot) {
    return (row * kRecords + record) * kSlots + slot;
}
constexpr int elementCount(const Group& g) { return elementIndex(g, static_cast<int>(g.rows.size()), 0); }

// [engine] -------------------------------------------------------------------------------
// One element as the group's encoder gives it; nothing for a position outside the group.
// `setup` is the record × 8 + slot in the record groups.
std::optional<std::string> encodeElement(const Group& g, int row, int setup);
// The whole array in element order.
platform::PlistValue::Array encodeGroup(const Group& g);

struct DecodeOptions {
    bool oldTraces = false;          // print the rows' `traceOld` forms
    std::optional<int> forcedCount;  // read this many rows whatever element 0 says
};

struct DecodeResult {
    int count = 0;           // rows the array says it holds
    int rowsApplied = 0;     // rows handled (the count row included)
    bool truncated = false;  // the array ended (or held no string) before a row was complete
};

// Applies the group stored under its key in `document` for a writer of `version`. An absent
// group, or one that is no array, has a count of 0. Rows are applied in order; a row whose
// elements run past the array's end, or are not strings, ends the group there (earlier rows
// stay applied). No value read from the array is ever used as an index.
DecodeResult decodeGroup(const Group& g, const platform::PlistValue& document, int version,
                         const DecodeOptions& options = {});

// Formatting of the stored texts.
std::string intText(int value);          // "%d"
std::string realText(float value);       // "%f"
std::string exactRealText(float value);  // shortest text that reads back to the same float

// Trace lines go to standard output, or to the sink a test installs (null: stdout again).
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setTraceSink(void (*sink)(const std::string& text));

}  // namespace settings
