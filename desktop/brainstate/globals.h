#pragma once
// Process-wide tables of the brain-state analysis: the brain-state table `brainSWX`
// with its warning levels, the count tables every output reads as brain-state levels,
// and the pacing and counting settings of the step. Any thread may read them; the
// brain-state step (one at a time, see AM3DSpectrum) writes the count tables and moves
// the 3D peak ring (analysis/globals.h).
//
// Sources (rows of `brainSWX` and of the count tables): 0..3 = CH1..CH4,
// 4..9 = pairs CH1-CH2, CH3-CH4, CH1-CH3, CH2-CH4, CH1-CH4, CH2-CH3.
#include <atomic>
#include <bit>
#include <cstdint>

#include "desktop/analysis/relaxed.h"

// ---- Brain-state table ------------------------------------------------------

// One four-byte word of a `brainSWX` row; by its place in the row it holds an int
// or a float (see the offsets below). Loads and stores are relaxed atomics.
class BrainSWWord {
  public:
    BrainSWWord() noexcept = default;
    BrainSWWord(const BrainSWWord& o) noexcept : bits_(o.bits()) {}
    BrainSWWord& operator=(const BrainSWWord& o) noexcept {
        setBits(o.bits());
        return *this;
    }
    int32_t i() const noexcept { return std::bit_cast<int32_t>(bits()); }
    float f() const noexcept { return std::bit_cast<float>(bits()); }
    void setI(int32_t v) noexcept { setBits(std::bit_cast<uint32_t>(v)); }
    void setF(float v) noexcept { setBits(std::bit_cast<uint32_t>(v)); }
    uint32_t bits() const noexcept { return bits_.load(std::memory_order_relaxed); }
    void setBits(uint32_t b) noexcept { bits_.store(b, std::memory_order_relaxed); }

  private:
    std::atomic<uint32_t> bits_{0};
};
static_assert(sizeof(BrainSWWord) == 4);

// Word offsets of a `brainSWX` row. A group of eight holds BS1..BS8: state k (1..8)
// is at group + k - 1. The comments give the key of the word group in the
// "Xelo4BS" settings group.
namespace bsw {
constexpr int Rows = 10;
constexpr int RowWords = 90;
constexpr int States = 8;               // BS1..BS8
constexpr int TargetBrainCHX = 0;       // int: row the inspector last wrote this row for
constexpr int BrainSWCHX = 1;           // int: state 0..7 the inspector last applied
constexpr int BrainSWModeX = 2;         // int: switch-panel action code (0 = none)
constexpr int BrainSWdisplayMode = 10;  // int: display mode
constexpr int BrainSWCMode = 18;        // int: epoch code 0..11
constexpr int PLX = 26;                 // float: amplitude low (uV, or coherence 0..10)
constexpr int PHX = 34;                 // float: amplitude high
constexpr int FLX = 42;                 // float: frequency low, Hz
constexpr int FHX = 50;                 // float: frequency high, Hz
constexpr int FTLX = 58;                // float: inspector's frequency low
constexpr int TLX = 66;                 // float: time low
constexpr int FTHX = 74;                // float: inspector's frequency high
constexpr int THX = 82;                 // float: time high
// Groups holding ints; every other word of a row is a float.
constexpr bool isIntWord(int word) { return word >= 0 && word < PLX; }
}  // namespace bsw

extern BrainSWWord brainSWX[bsw::Rows][bsw::RowWords];
extern Relaxed<float> WarningValueBS[bsw::Rows][bsw::States];  // warning level of BS1..BS8

// Loads the default brain states (ranges, display modes, warning levels) into every
// row; action codes, epoch codes and words 0 and 1 keep their values. Any thread,
// though editors call it on the main thread.
void initbrainSWX();

// The default limits of state k (0..7 = BS1..BS8) on a row: levels by the row's kind
// (µV on channel rows, coherence on pair rows) and the frequency band of the state. The
// whole-table reset gives pair rows BS7 a 20 Hz low edge instead (see initbrainSWX).
struct BrainStateLimits {
    float levelLow, levelHigh, freqLow, freqHigh;
};
BrainStateLimits brainStateDefaultLimits(int row, int k);

// The default frequency bands of BS1..BS8 and the low edge the whole-table reset gives
// BS7 on pair rows. The main build's table unless the program entry chose another (a
// sound instance's bands end below 30 Hz) before any thread started.
struct BrainStateDefaultTable {
    struct Band {
        float freqLow, freqHigh;
    };
    Band states[bsw::States];
    float pairBS7Low;
};
const BrainStateDefaultTable& brainStateDefaultTable();
// Null puts the main build's table back. The table must outlive its use.
void setBrainStateDefaultTable(const BrainStateDefaultTable* table);

// True for a usable row index of `brainSWX` and of the count tables (0..9). Indexes
// that come from documents or scripts (a stored `TargetBrainCH`, a channel or state
// number) must pass this before they index a table.
constexpr bool isBrainSWRow(int row) { return row >= 0 && row < bsw::Rows; }
// True for a state number 1..8 (BS1..BS8).
constexpr bool isBrainSWState(int state) { return state >= 1 && state <= bsw::States; }

// ---- Count tables --------------------------------------------------------------

// One place of a state's best-band list.
struct BSCountRecord {
    Relaxed<float> level;  // the state's level at the band (0..64 normalised; BS0 0..maxBScount)
    Relaxed<float> hz;     // the band's frequency
    Relaxed<int> band;     // band 0..63
    Relaxed<int> row;      // mesh row of the centre of the state's relief strip
    Relaxed<float> value;  // level / 3
};
static_assert(sizeof(BSCountRecord) == 20);

constexpr int kCountRows = 10;
constexpr int kCountSlots = 12;  // 0 = BS0, 1..8 = BS1..BS8, 9..11 unused
constexpr int kCountPlaces = 3;
// A count table: the three best bands of each state of each source row.
using BSCountTable = BSCountRecord[kCountRows][kCountSlots][kCountPlaces];
// Power counts (rows 0..3 written) and coherence counts (rows 4..9 written).
extern BSCountRecord peakSWfftCount[kCountRows][kCountSlots][kCountPlaces];
extern BSCountRecord peakSWcoherenceCount[kCountRows][kCountSlots][kCountPlaces];

// The level of state 0..8 (0 = BS0) of source 0..9, word 0 of place 0 of the table
// the source belongs to; 0.0 for an index outside those ranges. Any thread. It reads
// the last published counts; call `AM3DSpectrumGLView::waven3DBSQC` first for fresh ones.
float brainStateLevel(int source, int state);

// The best band (place 0) of slot 0..11 of source 0..9 in the table the source belongs
// to (power counts for 0..3, coherence counts for 4..9); null outside the tables, so an
// index that came from stored settings never reads past them. Any thread.
const BSCountRecord* brainStateCountRecord(int source, int slot);
// Its level and frequency; 0.0 outside the tables. Any thread.
float brainStateCountValue(int source, int slot);
float brainStateCountFrequency(int source, int slot);

// What a player does with a brain-state level. The rate: (level − offset) / 32 in single
// precision, exactly 0 giving 0.01 so a brain-driven player never stands still (a negative
// rate plays backwards). The volume: level × gain, at most 128 (half of full volume) and
// without a lower limit, truncated to a 16-bit value that saturates; a level that is not a
// number gives 0. Any thread.
float brainDrivenRate(float level, float offset);
int16_t brainDrivenVolume(float level, float gain);

// ---- Pacing, mesh and counting settings --------------------------------------------
// The 3D display and the switch panel set these; the brain-state step reads them.
extern std::atomic<int> tploop;    // samples between two history rows in record mode (initial 4)
extern std::atomic<int> tploopBB;  // `ploop` when the 3D display last took a paced row
extern std::atomic<int> grid;      // history and mesh columns a step updates: 16, 32, 42 or 64
extern std::atomic<int> FirstOne;  // draw-pass marker: 3 mono, 1 first eye, 0 second eye
extern std::atomic<int> ShowWindow3DWaterFallBS;  // 1 while a 3D window is open
extern float positAX[64][64];
extern int timeRec[66];
extern std::atomic<int> maxBScount;                 // rows counted for BS0 (initial 64)
extern std::atomic<int> setTotalCountNormalizeSWX;  // 1 = levels scaled to 0..64, 0 = raw counts
extern std::atomic<float> coherenceSWoffset;        // band-share offset 0..5 (initial 5.0)
