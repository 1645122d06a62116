#include "desktop/capture/audio_formats.h"

#include <cmath>
#include <cstdio>

std::array<uint32_t, 23> outputLayoutTagsFor(uint32_t inputChannels) {
    std::array<uint32_t, 23> tags = kOutputLayoutTags;
    tags[0] = layoutTag(147, inputChannels & 0xFFFF);
    return tags;
}

std::string layoutName(uint32_t tag) {
    struct Name {
        uint32_t index;
        const char* name;
    };
    static constexpr Name kNames[] = {
        {147, "Discrete"},      {0, "By channel descriptions"}, {100, "Mono"},       {101, "Stereo"},
        {108, "Quadraphonic"},  {117, "MPEG 5.0 A"},            {118, "MPEG 5.0 B"}, {119, "MPEG 5.0 C"},
        {120, "MPEG 5.0 D"},    {121, "MPEG 5.1 A"},            {122, "MPEG 5.1 B"}, {123, "MPEG 5.1 C"},
        {124, "MPEG 5.1 D"},    {139, "AudioUnit 6.0"},         {141, "AAC 6.0"},    {125, "MPEG 6.1 A"},
        {142, "AAC 6.1"},       {140, "AudioUnit 7.0"},         {143, "AAC 7.0"},    {126, "MPEG 7.1 A"},
        {127, "MPEG 7.1 B"},    {128, "MPEG 7.1 C"},            {129, "Emagic Default 7.1"}};
    static_assert(std::size(kNames) == kOutputLayoutTags.size());
    for (const Name& n : kNames)
        if (n.index == tag >> 16) {
            if (n.index == 147) return std::string(n.name) + " (" + std::to_string(tag & 0xFFFF) + " channels)";
            return n.name;
        }
    return "Layout " + std::to_string(tag >> 16);
}

std::string encodingName(uint32_t formatID) {
    switch (formatID) {
        case platform::fourCharCode("lpcm"): return "Linear PCM";
        case platform::fourCharCode("aac "): return "AAC";
        case platform::fourCharCode("alac"): return "Apple Lossless";
        case platform::fourCharCode("samr"): return "AMR Narrowband";
        case platform::fourCharCode("ima4"): return "IMA 4:1";
        default: return platform::fourCharText(formatID);
    }
}

void reduceToChannelMap(AudioStreamBasicDescription& d, size_t mapBytes) {
    const auto mapped = static_cast<uint32_t>(mapBytes / 4);
    if (mapBytes == 0 || mapped == d.mChannelsPerFrame) return;
    // Without channels there is no size of one channel to scale by.
    if (d.mChannelsPerFrame == 0) return;
    const uint32_t oldChannels = d.mChannelsPerFrame;
    d.mChannelsPerFrame = mapped;
    if (!(d.mFormatFlags & kLinearPCMFormatFlagIsNonInterleaved)) {
        d.mBytesPerFrame = mapped * (d.mBytesPerFrame / oldChannels);
        d.mBytesPerPacket = d.mBytesPerFrame;
    }
}

void makeASBDMovieSafe(AudioStreamBasicDescription* d) {
    if (!d || d->mFormatID != platform::au::kAudioFormatLinearPCM) return;
    d->mFramesPerPacket = 1;
    if (d->mFormatFlags & kLinearPCMFormatFlagIsNonInterleaved) {
        d->mFormatFlags &= ~kLinearPCMFormatFlagIsNonInterleaved;
        d->mBytesPerFrame = d->mBytesPerPacket * d->mChannelsPerFrame;
        d->mBytesPerPacket = d->mBytesPerFrame;
    }
    if (d->mFormatFlags & kLinearPCMFormatFlagIsFloat) {
        if (d->mBitsPerChannel != 32) {
            const uint32_t bits = d->mBitsPerChannel < 32 ? 32 : 64;
            d->mBitsPerChannel = bits;
            d->mFormatFlags |= kLinearPCMFormatFlagIsPacked;
            d->mBytesPerFrame = d->mChannelsPerFrame * (bits / 8);
            d->mBytesPerPacket = d->mBytesPerFrame;
        }
        d->mFormatFlags &= ~kLinearPCMFormatFlagIsSignedInteger;
    } else if (d->mBitsPerChannel != 8) {
        d->mFormatFlags |= kLinearPCMFormatFlagIsSignedInteger;
    }
    if (!(d->mFormatFlags & kLinearPCMFormatFlagIsPacked)) {
        d->mBitsPerChannel = (d->mBitsPerChannel + 7) / 8 * 8;
        d->mBytesPerFrame = d->mBitsPerChannel / 8 * d->mChannelsPerFrame;
        d->mBytesPerPacket = d->mBytesPerFrame;
        d->mFormatFlags |= kLinearPCMFormatFlagIsPacked;
    }
    d->mFormatFlags &= kMovieSafeFlagsMask;
}

bool sameFormat(const AudioStreamBasicDescription& a, const AudioStreamBasicDescription& b) {
    return a.mSampleRate == b.mSampleRate && a.mFormatID == b.mFormatID && a.mFormatFlags == b.mFormatFlags &&
           a.mBytesPerPacket == b.mBytesPerPacket && a.mFramesPerPacket == b.mFramesPerPacket &&
           a.mBytesPerFrame == b.mBytesPerFrame && a.mChannelsPerFrame == b.mChannelsPerFrame &&
           a.mBitsPerChannel == b.mBitsPerChannel;
}

std::string formatSummary(const AudioStreamBasicDescription& d) {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%g Hz", d.mSampleRate);
    std::string text = rate;
    if (d.mFormatID == platform::au::kAudioFormatLinearPCM) {
        text += ", " + std::to_string(d.mBitsPerChannel) + "-bit ";
        if (d.mFormatFlags & kLinearPCMFormatFlagIsFloat)
            text += "float";
        else
            // Only 8-bit samples are unsigned in a movie.
            text += (d.mBitsPerChannel == 8 && !(d.mFormatFlags & kLinearPCMFormatFlagIsSignedInteger))
                        ? "unsigned integer"
                        : "signed integer";
        if (d.mFormatFlags & kLinearPCMFormatFlagIsBigEndian) text += " big-endian";
    } else {
        text += ", " + encodingName(d.mFormatID);
    }
    switch (d.mChannelsPerFrame) {
        case 1: text += ", mono"; break;
        case 2: text += ", stereo"; break;
        default: text += ", " + std::to_string(d.mChannelsPerFrame) + " channels"; break;
    }
    return text;
}
