#pragma once
// The phone link record: 68 bytes, both directions, no byte-order question.
//
//   byte 0      lead byte, always 0
//   byte 1      MSG1 = 16 * m + i: mode nibble m (a channel row plus one), index nibble i
//   byte 2      MSG2, a value 0..255
//   byte 3      MSG3: 255 set (press, block, text), 254 release
//   bytes 4..67 the 64-byte data block, zero when the writer has none
//
// Pure functions, no state: the desktop's link and the phone side share them. Any thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace phonelink {

constexpr size_t kRecordSize = 68;
constexpr size_t kDataSize = 64;
constexpr size_t kHeaderSize = kRecordSize - kDataSize;
constexpr int kSet = 255;
constexpr int kRelease = 254;
constexpr int kBlockMSG1 = 224;    // m 14, i 0: spectrum and band blocks
constexpr int kTextMSG1 = 9;       // m 0, i 9
constexpr int kCommandIndex = 13;  // the command channel: every set is acted on
constexpr int kTextIndex = 9;
constexpr int kButtons = 15;       // indices 1..15
constexpr size_t kTextBytes = 63;  // a text record's text bytes; byte 63 is the length

using Record = std::array<uint8_t, kRecordSize>;

// The record of three header values (their low 8 bits) and a 64-byte block (zeros when null).
Record makeRecord(int MSG1, int MSG2, int MSG3, const uint8_t* data);

enum class Side { Desktop, Phone };

// Row group A and row B of a mode nibble; the addressed row is 4A + B.
struct Mode {
    int A;
    int B;
    int row() const { return 4 * A + B; }
    // The row for per-row tables: rows outside 0..9 become row 0.
    int tableRow() const {
        const int r = row();
        return r < 0 || r > 9 ? 0 : r;
    }
};
// The desktop folds A above 1 to 0; the phone keeps it.
Mode decodeMode(int m, Side side);

// Whether a set record with this header is a data block (m 14 or 15, index 0).
inline bool isBlock(int MSG1) { return (MSG1 & 15) == 0 && (MSG1 >> 4) >= 14; }

// ---- Block layouts (desktop writer) --------------------------------------------------------

// Spectrum block from the EEG: byte k = x(CH1, 2k) + x(CH1, 2k+1), byte 32 + k the same of CH2;
// sums in double precision, their whole part (toward zero) reduced to 8 bits.
void fillEEGSpectrumBlock(uint8_t* block, const std::function<double(int channel, int bin)>& x);
// Spectrum block from the sound waterfall's newest row: pairs of bins with a grid of 64,
// fours with 128 (single precision); any other grid leaves the block unchanged (false).
bool fillSoundSpectrumBlock(uint8_t* block, const float* levelsA, const float* levelsB, int grid);
// Band block: for set-ups s = 0, 1 and bands b = 1..8 the four bytes from 32s + 4(b - 1) hold
// the whole part of gain[s] * level(b, s), reduced to 8 bits.
void fillBandBlock(uint8_t* block, const float gain[2],
                   const std::function<float(int band, int setup)>& level);
// Text block: up to 63 text bytes (zeros after), byte 63 the length mod 256; a text of 64
// bytes or more sends no text bytes, only its length.
void fillTextBlock(uint8_t* block, std::string_view text);
// The text of a text block: its length byte's count of bytes (none when 64 or more),
// never read past the 63 text bytes.
std::string_view textOfBlock(const uint8_t* block);

// The whole part toward zero of a sum, reduced to its low 8 bits.
uint8_t lowByte(double value);

// ---- Notification names ---------------------------------------------------------------------

// Set and release notifications of indices 1..15 (entry i - 1); note the lower-case
// "unselect" of indices 3, 4, 7 and 8.
extern const char* const kSelectNotificationNames[kButtons];
extern const char* const kUnselectNotificationNames[kButtons];

}  // namespace phonelink
