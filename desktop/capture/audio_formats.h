#pragma once
// The audio capture channel's stream descriptions: the reduction to the captured channels,
// the rules that make linear PCM acceptable in a movie, the channel layouts and encodings the
// output format may take, and the one-line summary of a description. Any thread (pure).
#include <array>
#include <cstdint>
#include <string>

#include "platform/au/effect_unit.h"
#include "platform/foundation/four_char_code.h"

using AudioStreamBasicDescription = platform::au::AudioStreamBasicDescription;

inline constexpr uint32_t kLinearPCMFormatFlagIsFloat = 0x1;
inline constexpr uint32_t kLinearPCMFormatFlagIsBigEndian = 0x2;
inline constexpr uint32_t kLinearPCMFormatFlagIsSignedInteger = 0x4;
inline constexpr uint32_t kLinearPCMFormatFlagIsPacked = 0x8;
inline constexpr uint32_t kLinearPCMFormatFlagIsNonInterleaved = 0x20;
inline constexpr uint32_t kAudioFormatFlagsAreAllClear = 0x80000000u;
inline constexpr uint32_t kMovieSafeFlagsMask = 0x8000000Fu;

// The encodings the output format may take, in the order offered.
inline constexpr std::array<uint32_t, 5> kOutputEncodings = {
    platform::fourCharCode("lpcm"), platform::fourCharCode("aac "), platform::fourCharCode("alac"),
    platform::fourCharCode("samr"), platform::fourCharCode("ima4")};
// The channel layouts offered, as layout tags (index << 16 | channel count); the first takes
// the input's channel count when offered.
inline constexpr uint32_t layoutTag(uint32_t index, uint32_t channels) { return (index << 16) | channels; }
inline constexpr std::array<uint32_t, 23> kOutputLayoutTags = {
    layoutTag(147, 0), layoutTag(0, 0),   layoutTag(100, 1), layoutTag(101, 2), layoutTag(108, 4),
    layoutTag(117, 5), layoutTag(118, 5), layoutTag(119, 5), layoutTag(120, 5), layoutTag(121, 6),
    layoutTag(122, 6), layoutTag(123, 6), layoutTag(124, 6), layoutTag(139, 6), layoutTag(141, 6),
    layoutTag(125, 7), layoutTag(142, 7), layoutTag(140, 7), layoutTag(143, 7), layoutTag(126, 8),
    layoutTag(127, 8), layoutTag(128, 8), layoutTag(129, 8)};
// The offered tags for an input of that many channels.
std::array<uint32_t, 23> outputLayoutTagsFor(uint32_t inputChannels);
// A layout's name ("Stereo", "MPEG 5.1 A", ...).
std::string layoutName(uint32_t tag);
// An encoding's name ("Linear PCM", "AAC", ...).
std::string encodingName(uint32_t formatID);

// Cuts the description to the channels a channel map of `mapBytes` bytes captures. A map of
// no bytes, one as wide as the description, and a description of no channels stay as they are.
void reduceToChannelMap(AudioStreamBasicDescription& d, size_t mapBytes);
// Linear PCM made acceptable in a movie: interleaved, one frame a packet, 32/64-bit floats or
// signed integers in whole bytes, packed; only the float, big-endian, signed, packed and
// all-clear flags kept. Other encodings (and none) are left alone.
void makeASBDMovieSafe(AudioStreamBasicDescription* d);
// Whether the eight fields (the reserved one aside) are equal.
bool sameFormat(const AudioStreamBasicDescription& a, const AudioStreamBasicDescription& b);
// "44100 Hz, 16-bit signed integer, stereo" and the like.
std::string formatSummary(const AudioStreamBasicDescription& d);
