// QuickTime files through FFmpeg's encoders and muxer: the synthetic test movies and the
// recording writer share one output (Output) and its encoding step. The muxer writes the movie
// header last, so a "play" user-data item is added by growing that last box.
#include "platform/media/movie_writer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform::media {
namespace {

struct Output {
    AVFormatContext* oc = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* pkt = nullptr;
    ~Output() {
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        if (oc) {
            if (oc->pb) avio_closep(&oc->pb);
            avformat_free_context(oc);
        }
    }
    // Sends one frame (null: flush) and writes what comes out. pkt->duration is set in the
    // encoder's units before the rescale, or the muxer drops the last sample's length.
    bool encode(AVCodecContext* c, AVStream* st, AVFrame* f, int64_t duration) {
        if (avcodec_send_frame(c, f) < 0) return false;
        while (true) {
            const int r = avcodec_receive_packet(c, pkt);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            if (pkt->duration == 0) pkt->duration = duration;
            av_packet_rescale_ts(pkt, c->time_base, st->time_base);
            pkt->stream_index = st->index;
            if (av_interleaved_write_frame(oc, pkt) < 0) return false;
        }
    }
};

uint8_t clampByte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

void fillPicture(AVFrame* f, int k, int width, int height, bool detailed) {
    const auto c = syntheticColour(k);
    const double r = c[0], g = c[1], b = c[2];
    const uint8_t y = clampByte(0.257 * r + 0.504 * g + 0.098 * b + 16);
    const uint8_t u = clampByte(-0.148 * r - 0.291 * g + 0.439 * b + 128);
    const uint8_t v = clampByte(0.439 * r - 0.368 * g - 0.071 * b + 128);
    const int barX = (k * 8) % std::max(8, width - 8);
    for (int row = 0; row < height; ++row) {
        uint8_t* line = f->data[0] + static_cast<ptrdiff_t>(row) * f->linesize[0];
        std::memset(line, y, static_cast<size_t>(width));
        if (detailed)
            for (int x = 0; x < width; ++x) line[x] = static_cast<uint8_t>(((x + 2 * k) * (row + k)) >> 6);
        if (row >= height * 3 / 4) std::memset(line + barX, 235, 8);
    }
    for (int row = 0; row < height / 2; ++row) {
        std::memset(f->data[1] + static_cast<ptrdiff_t>(row) * f->linesize[1], u,
                    static_cast<size_t>(width / 2));
        std::memset(f->data[2] + static_cast<ptrdiff_t>(row) * f->linesize[2], v,
                    static_cast<size_t>(width / 2));
    }
    if (height >= 4) {  // the bar is white: no colour under it
        for (int row = height * 3 / 8; row < height / 2; ++row) {
            std::memset(f->data[1] + static_cast<ptrdiff_t>(row) * f->linesize[1] + barX / 2, 128, 4);
            std::memset(f->data[2] + static_cast<ptrdiff_t>(row) * f->linesize[2] + barX / 2, 128, 4);
        }
    }
}

bool addPlayItem(const std::string& path, uint8_t value) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    size_t at = 0, moov = std::string::npos;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                              (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (size < 8 || at + size > bytes.size()) return false;
        if (std::memcmp(&bytes[at + 4], "moov", 4) == 0) moov = at;
        at += size;
    }
    if (moov == std::string::npos || at != bytes.size()) return false;
    const uint32_t moovSize = static_cast<uint32_t>(bytes.size() - moov);
    // Only a movie header that ends the file can grow in place.
    const uint32_t declared = (uint32_t{bytes[moov]} << 24) | (uint32_t{bytes[moov + 1]} << 16) |
                              (uint32_t{bytes[moov + 2]} << 8) | bytes[moov + 3];
    if (declared != moovSize) return false;
    const uint8_t udta[] = {0, 0, 0, 17, 'u', 'd', 't', 'a', 0, 0, 0, 9, 'p', 'l', 'a', 'y', value};
    const uint32_t grown = moovSize + sizeof udta;
    bytes[moov] = static_cast<uint8_t>(grown >> 24);
    bytes[moov + 1] = static_cast<uint8_t>(grown >> 16);
    bytes[moov + 2] = static_cast<uint8_t>(grown >> 8);
    bytes[moov + 3] = static_cast<uint8_t>(grown);
    bytes.insert(bytes.end(), std::begin(udta), std::end(udta));
    std::ofstream outFile(path, std::ios::binary | std::ios::trunc);
    outFile.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(outFile);
}

}  // namespace

bool canWriteMovies() {
    if (!av_guess_format("mov", nullptr, nullptr)) return false;
    const bool pictures = avcodec_find_encoder(AV_CODEC_ID_MPEG4) || avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    return pictures && avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
}

bool writeMovieFile(const std::string& path, const MovieFileSpec& spec) {
    av_log_set_level(AV_LOG_ERROR);
    Output o;
    if (avformat_alloc_output_context2(&o.oc, nullptr, "mov", path.c_str()) < 0 || !o.oc) return false;
    o.oc->flags |= AVFMT_FLAG_BITEXACT;
    o.pkt = av_packet_alloc();
    o.frame = av_frame_alloc();
    if (!o.pkt || !o.frame) return false;

    if (spec.frames > 0) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!codec) return false;
        o.videoStream = avformat_new_stream(o.oc, nullptr);
        o.video = avcodec_alloc_context3(codec);
        if (!o.videoStream || !o.video) return false;
        o.video->width = spec.width & ~1;
        o.video->height = spec.height & ~1;
        o.video->time_base = {1, spec.framesPerSecond};
        o.video->framerate = {spec.framesPerSecond, 1};
        o.video->gop_size = std::max(1, spec.keyframeInterval);
        o.video->max_b_frames = 0;
        o.video->pix_fmt = AV_PIX_FMT_YUV420P;
        o.video->flags |= AV_CODEC_FLAG_QSCALE;
        o.video->global_quality = FF_QP2LAMBDA * 3;
        if (o.oc->oformat->flags & AVFMT_GLOBALHEADER) o.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(o.video, codec, nullptr) < 0) return false;
        if (avcodec_parameters_from_context(o.videoStream->codecpar, o.video) < 0) return false;
        o.videoStream->time_base = o.video->time_base;
    }
    const int64_t soundFrames = static_cast<int64_t>(std::llround(spec.soundSeconds * spec.soundRate));
    if (soundFrames > 0) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        if (!codec) return false;
        o.soundStream = avformat_new_stream(o.oc, nullptr);
        o.sound = avcodec_alloc_context3(codec);
        if (!o.soundStream || !o.sound) return false;
        o.sound->sample_fmt = AV_SAMPLE_FMT_S16;
        o.sound->sample_rate = spec.soundRate;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        av_channel_layout_copy(&o.sound->ch_layout, &mono);
        o.sound->time_base = {1, spec.soundRate};
        if (avcodec_open2(o.sound, codec, nullptr) < 0) return false;
        if (avcodec_parameters_from_context(o.soundStream->codecpar, o.sound) < 0) return false;
        o.soundStream->time_base = o.sound->time_base;
    }
    if (!o.video && !o.sound) return false;
    if (avio_open(&o.oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(o.oc, nullptr) < 0) return false;

    // Pictures and sound in time order, a picture's length of sound after each picture.
    int k = 0;
    int64_t written = 0;
    constexpr int kSoundBlock = 1024;
    while ((o.video && k < spec.frames) || (o.sound && written < soundFrames)) {
        const double pictureTime =
            o.video && k < spec.frames ? static_cast<double>(k) / spec.framesPerSecond : 1e300;
        const double soundTime =
            o.sound && written < soundFrames ? static_cast<double>(written) / spec.soundRate : 1e300;
        if (pictureTime <= soundTime) {
            av_frame_unref(o.frame);
            o.frame->format = o.video->pix_fmt;
            o.frame->width = o.video->width;
            o.frame->height = o.video->height;
            if (av_frame_get_buffer(o.frame, 0) < 0) return false;
            fillPicture(o.frame, k + spec.firstColour, o.video->width, o.video->height, spec.detailed);
            o.frame->pts = k;
            o.frame->quality = o.video->global_quality;
            if (!o.encode(o.video, o.videoStream, o.frame, 1)) return false;
            ++k;
        } else {
            const int n = static_cast<int>(std::min<int64_t>(kSoundBlock, soundFrames - written));
            av_frame_unref(o.frame);
            o.frame->format = AV_SAMPLE_FMT_S16;
            o.frame->nb_samples = n;
            o.frame->sample_rate = spec.soundRate;
            AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
            av_channel_layout_copy(&o.frame->ch_layout, &mono);
            if (av_frame_get_buffer(o.frame, 0) < 0) return false;
            auto* s = reinterpret_cast<int16_t*>(o.frame->data[0]);
            for (int i = 0; i < n; ++i)
                s[i] = static_cast<int16_t>(
                    std::lround(16000 * std::sin(2 * M_PI * spec.toneHz * static_cast<double>(written + i) /
                                                 spec.soundRate)));
            o.frame->pts = written;
            if (!o.encode(o.sound, o.soundStream, o.frame, n)) return false;
            written += n;
        }
    }
    if (o.video && !o.encode(o.video, o.videoStream, nullptr, 1)) return false;
    if (o.sound && !o.encode(o.sound, o.soundStream, nullptr, kSoundBlock)) return false;
    if (av_write_trailer(o.oc) < 0) return false;
    avio_closep(&o.oc->pb);
    if (spec.playByte) return addPlayItem(path, *spec.playByte);
    return true;
}

}  // namespace platform::media

// ---- The recording writer ---------------------------------------------------------------

namespace platform::media {

uint32_t pictureCodecType(PictureFormat format) {
    switch (format) {
        case PictureFormat::RGBA: return 0x52474241u;  // 'RGBA'
        case PictureFormat::UYVY: return 0x32767579u;  // '2vuy'
        case PictureFormat::YUYV: return 0x79757673u;  // 'yuvs'
        case PictureFormat::JPEG: return 0x6a706567u;  // 'jpeg'
    }
    return 0;
}

size_t pictureBytes(PictureFormat format, int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    switch (format) {
        case PictureFormat::RGBA: return pixels * 4;
        case PictureFormat::UYVY:
        case PictureFormat::YUYV: return pixels * 2;
        case PictureFormat::JPEG: return 0;
    }
    return 0;
}

namespace {

// Movie time of the pictures: the movie toolbox's own scale.
constexpr int kPictureScale = 600;

// The encoders' quantiser for a quality of 0..1: 31 (coarsest) .. 2 (finest).
int qscaleOf(double quality) {
    if (!std::isfinite(quality)) quality = RecordingSpec::kDefaultPictureQuality;
    return static_cast<int>(std::lround(31 - std::clamp(quality, 0.0, 1.0) * 29));
}

AVPixelFormat avFormatOf(PictureFormat format) {
    switch (format) {
        case PictureFormat::RGBA: return AV_PIX_FMT_RGBA;
        case PictureFormat::UYVY: return AV_PIX_FMT_UYVY422;
        case PictureFormat::YUYV: return AV_PIX_FMT_YUYV422;
        case PictureFormat::JPEG: return AV_PIX_FMT_NONE;
    }
    return AV_PIX_FMT_NONE;
}

}  // namespace

// ---- Channel layouts ---------------------------------------------------------------------

namespace {

// Speaker labels of the platform's layouts.
enum Label : uint32_t {
    L = 1, R = 2, C = 3, LFE = 4, Ls = 5, Rs = 6, Lc = 7, Rc = 8, Cs = 9, Lsd = 10, Rsd = 11, Ts = 12,
    Vhl = 13, Vhc = 14, Vhr = 15, Tbl = 16, Tbc = 17, Tbr = 18, Rls = 33, Rrs = 34, Lw = 35, Rw = 36,
    LFE2 = 37, Lt = 38, Rt = 39, Mono = 42,
};

struct TagLabels {
    uint32_t index;
    std::vector<uint32_t> labels;
};
// The standard layouts a capture's output format may take, channels in the file's order.
const std::vector<TagLabels>& standardLayouts() {
    static const std::vector<TagLabels> kLayouts = {
        {100, {Mono}},
        {101, {L, R}},
        {108, {L, R, Ls, Rs}},
        {117, {L, R, C, Ls, Rs}},
        {118, {L, R, Ls, Rs, C}},
        {119, {L, C, R, Ls, Rs}},
        {120, {C, L, R, Ls, Rs}},
        {121, {L, R, C, LFE, Ls, Rs}},
        {122, {L, R, Ls, Rs, C, LFE}},
        {123, {L, C, R, Ls, Rs, LFE}},
        {124, {C, L, R, Ls, Rs, LFE}},
        {125, {L, R, C, LFE, Ls, Rs, Cs}},
        {126, {L, R, C, LFE, Ls, Rs, Lc, Rc}},
        {127, {C, Lc, Rc, L, R, Ls, Rs, LFE}},
        {128, {L, R, C, LFE, Ls, Rs, Rls, Rrs}},
        {129, {L, R, Ls, Rs, C, LFE, Lc, Rc}},
        {139, {L, R, Ls, Rs, C, Cs}},
        {140, {L, R, Ls, Rs, C, Rls, Rrs}},
        {141, {C, L, R, Ls, Rs, Cs}},
        {142, {C, L, R, Ls, Rs, Cs, LFE}},
        {143, {C, L, R, Ls, Rs, Rls, Rrs}},
    };
    return kLayouts;
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + 4);
}
uint32_t getU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
uint32_t getBE32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
void putBE32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// FFmpeg's speaker for a label; `surroundsAtSide` puts the left and right surrounds at the
// sides (when the layout has rear surrounds too, or the encoder wants them there).
AVChannel speakerOf(uint32_t label, bool surroundsAtSide) {
    switch (label) {
        case L: return AV_CHAN_FRONT_LEFT;
        case R: return AV_CHAN_FRONT_RIGHT;
        case C:
        case Mono: return AV_CHAN_FRONT_CENTER;
        case LFE: return AV_CHAN_LOW_FREQUENCY;
        case Ls: return surroundsAtSide ? AV_CHAN_SIDE_LEFT : AV_CHAN_BACK_LEFT;
        case Rs: return surroundsAtSide ? AV_CHAN_SIDE_RIGHT : AV_CHAN_BACK_RIGHT;
        case Lc: return AV_CHAN_FRONT_LEFT_OF_CENTER;
        case Rc: return AV_CHAN_FRONT_RIGHT_OF_CENTER;
        case Cs: return AV_CHAN_BACK_CENTER;
        case Lsd: return AV_CHAN_SIDE_LEFT;
        case Rsd: return AV_CHAN_SIDE_RIGHT;
        case Ts: return AV_CHAN_TOP_CENTER;
        case Vhl: return AV_CHAN_TOP_FRONT_LEFT;
        case Vhc: return AV_CHAN_TOP_FRONT_CENTER;
        case Vhr: return AV_CHAN_TOP_FRONT_RIGHT;
        case Tbl: return AV_CHAN_TOP_BACK_LEFT;
        case Tbc: return AV_CHAN_TOP_BACK_CENTER;
        case Tbr: return AV_CHAN_TOP_BACK_RIGHT;
        case Rls: return AV_CHAN_BACK_LEFT;
        case Rrs: return AV_CHAN_BACK_RIGHT;
        case Lw: return AV_CHAN_WIDE_LEFT;
        case Rw: return AV_CHAN_WIDE_RIGHT;
        case LFE2: return AV_CHAN_LOW_FREQUENCY_2;
        case Lt: return AV_CHAN_STEREO_LEFT;
        case Rt: return AV_CHAN_STEREO_RIGHT;
        default: return AV_CHAN_NONE;
    }
}

// A native FFmpeg layout for a layout's speakers, and for each of its channels (in FFmpeg's
// order) the layout's channel that feeds it. False when the speakers do not make one.
bool nativeLayoutOf(const std::vector<uint32_t>& labels, bool surroundsAtSide, AVChannelLayout* out,
                    std::vector<int>* feeds) {
    if (labels.empty() || labels.size() > 63) return false;
    uint64_t mask = 0;
    std::vector<std::pair<int, int>> bySpeaker;
    for (size_t q = 0; q < labels.size(); ++q) {
        const AVChannel speaker = speakerOf(labels[q], surroundsAtSide);
        if (speaker == AV_CHAN_NONE || speaker > 63 || (mask & (uint64_t{1} << speaker))) return false;
        mask |= uint64_t{1} << speaker;
        bySpeaker.push_back({speaker, static_cast<int>(q)});
    }
    std::sort(bySpeaker.begin(), bySpeaker.end());
    feeds->clear();
    for (const auto& [speaker, q] : bySpeaker) feeds->push_back(q);
    return av_channel_layout_from_mask(out, mask) == 0;
}

bool surroundsMustBeAtSide(const std::vector<uint32_t>& labels) {
    return std::find(labels.begin(), labels.end(), Rls) != labels.end() ||
           std::find(labels.begin(), labels.end(), Rrs) != labels.end();
}

}  // namespace

int SoundChannelLayout::channelCount() const {
    if (tag == kUseChannelDescriptions) return static_cast<int>(descriptions.size());
    if (tag == kUseChannelBitmap) return std::popcount(bitmap);
    return static_cast<int>(tag & 0xFFFF);
}

std::vector<uint32_t> SoundChannelLayout::labels() const {
    std::vector<uint32_t> out;
    if (tag == kUseChannelDescriptions) {
        for (const Description& d : descriptions) out.push_back(d.label);
        return out;
    }
    if (tag == kUseChannelBitmap) {
        // Bit b stands for the speaker labelled b + 1 (left, right, centre, ... top back right).
        for (uint32_t b = 0; b < 18; ++b)
            if (bitmap & (1u << b)) out.push_back(b + 1);
        return out;
    }
    for (const TagLabels& t : standardLayouts())
        if (t.index == tag >> 16 && t.labels.size() == (tag & 0xFFFF)) return t.labels;
    return {};
}

namespace {

// A layout as 12 + 20 n bytes (tag, bitmap, count, descriptions), in the machine's byte
// order (the in-memory form) or big-endian (the movie's box).
std::vector<uint8_t> layoutBytes(const SoundChannelLayout& l, bool bigEndian) {
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v) {
        if (bigEndian) {
            uint8_t b[4];
            putBE32(b, v);
            out.insert(out.end(), b, b + 4);
        } else {
            putU32(out, v);
        }
    };
    put(l.tag);
    put(l.bitmap);
    put(static_cast<uint32_t>(l.descriptions.size()));
    for (const SoundChannelLayout::Description& d : l.descriptions) {
        put(d.label);
        put(d.flags);
        for (float c : d.coordinates) {
            uint32_t u;
            std::memcpy(&u, &c, 4);
            put(u);
        }
    }
    return out;
}

std::optional<SoundChannelLayout> parseLayout(const uint8_t* bytes, size_t size, bool bigEndian) {
    if (!bytes || size < 12) return std::nullopt;
    auto get = [bigEndian](const uint8_t* p) { return bigEndian ? getBE32(p) : getU32(p); };
    SoundChannelLayout l;
    l.tag = get(bytes);
    l.bitmap = get(bytes + 4);
    const uint32_t count = get(bytes + 8);
    if (count > 64 || size != 12 + size_t{count} * 20) return std::nullopt;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* d = bytes + 12 + size_t{i} * 20;
        SoundChannelLayout::Description e;
        e.label = get(d);
        e.flags = get(d + 4);
        for (int k = 0; k < 3; ++k) {
            const uint32_t u = get(d + 8 + 4 * k);
            std::memcpy(&e.coordinates[k], &u, 4);
        }
        l.descriptions.push_back(e);
    }
    return l;
}

}  // namespace

std::vector<uint8_t> SoundChannelLayout::toBytes() const { return layoutBytes(*this, false); }

std::optional<SoundChannelLayout> SoundChannelLayout::fromBytes(const uint8_t* bytes, size_t size) {
    return parseLayout(bytes, size, false);
}

// ---- The 'chan' box of a written movie ----------------------------------------------------

namespace {

// A box inside a buffer: where it starts, its size, where its children start.
struct Box {
    size_t at = 0, size = 0;
    char type[5] = {};
};

// The boxes of buffer[from, to); none when one does not fit.
std::optional<std::vector<Box>> boxesIn(const std::vector<uint8_t>& b, size_t from, size_t to) {
    std::vector<Box> out;
    while (from + 8 <= to) {
        Box box;
        box.at = from;
        box.size = getBE32(&b[from]);
        std::memcpy(box.type, &b[from + 4], 4);
        // Boxes inside the movie header are small: a 64-bit size or one running to the
        // end is not expected there.
        if (box.size < 8 || from + box.size > to) return std::nullopt;
        out.push_back(box);
        from += box.size;
    }
    return out;
}

const Box* child(const std::vector<Box>& boxes, const char* type) {
    for (const Box& b : boxes)
        if (std::memcmp(b.type, type, 4) == 0) return &b;
    return nullptr;
}

// Where the first sound track's sample description is inside a movie header (the 'moov'
// box's bytes): its ancestors up to the header, its own box, where its child boxes start,
// and its 'chan' box if it has one.
struct SoundEntry {
    std::vector<size_t> ancestors;  // offsets of the boxes around the entry, the header first
    Box entry;
    size_t childrenAt = 0;
    std::optional<Box> chan;
};

std::optional<SoundEntry> findSoundEntry(const std::vector<uint8_t>& moov) {
    const auto tracks = boxesIn(moov, 8, moov.size());
    if (!tracks) return std::nullopt;
    for (const Box& trak : *tracks) {
        if (std::memcmp(trak.type, "trak", 4) != 0) continue;
        const auto inTrak = boxesIn(moov, trak.at + 8, trak.at + trak.size);
        const Box* mdia = inTrak ? child(*inTrak, "mdia") : nullptr;
        if (!mdia) continue;
        const auto inMdia = boxesIn(moov, mdia->at + 8, mdia->at + mdia->size);
        const Box* hdlr = inMdia ? child(*inMdia, "hdlr") : nullptr;
        if (!hdlr || hdlr->size < 20 || std::memcmp(&moov[hdlr->at + 16], "soun", 4) != 0) continue;
        const Box* minf = child(*inMdia, "minf");
        const auto inMinf = minf ? boxesIn(moov, minf->at + 8, minf->at + minf->size) : std::nullopt;
        const Box* stbl = inMinf ? child(*inMinf, "stbl") : nullptr;
        const auto inStbl = stbl ? boxesIn(moov, stbl->at + 8, stbl->at + stbl->size) : std::nullopt;
        const Box* stsd = inStbl ? child(*inStbl, "stsd") : nullptr;
        if (!stsd || stsd->size < 16 + 36) return std::nullopt;
        const auto entries = boxesIn(moov, stsd->at + 16, stsd->at + stsd->size);
        if (!entries || entries->empty()) return std::nullopt;
        SoundEntry found;
        found.ancestors = {0, trak.at, mdia->at, minf->at, stbl->at, stsd->at};
        found.entry = entries->front();
        if (found.entry.size < 36) return std::nullopt;
        // A sound sample description's fields before its child boxes, by its version.
        const unsigned version = (unsigned{moov[found.entry.at + 16]} << 8) | moov[found.entry.at + 17];
        const size_t fields = version == 0 ? 36 : version == 1 ? 52 : version == 2 ? 72 : 0;
        if (fields == 0 || found.entry.size < fields) return std::nullopt;
        found.childrenAt = found.entry.at + fields;
        const auto children = boxesIn(moov, found.childrenAt, found.entry.at + found.entry.size);
        if (!children) return std::nullopt;
        if (const Box* chan = child(*children, "chan")) found.chan = *chan;
        return found;
    }
    return std::nullopt;
}

// The movie header of a file whose last top-level box it is: its bytes and where it starts.
bool readMovieHeader(std::FILE* f, std::vector<uint8_t>& moov, long long& at) {
    if (std::fseek(f, 0, SEEK_END) != 0) return false;
    const long long end = std::ftell(f);
    long long pos = 0;
    while (pos + 8 <= end) {
        uint8_t head[16];
        if (std::fseek(f, static_cast<long>(pos), SEEK_SET) != 0 || std::fread(head, 1, 8, f) != 8) return false;
        unsigned long long size = getBE32(head);
        if (size == 1) {
            if (std::fread(head + 8, 1, 8, f) != 8) return false;
            size = (static_cast<unsigned long long>(getBE32(head + 8)) << 32) | getBE32(head + 12);
        } else if (size == 0) {
            size = static_cast<unsigned long long>(end - pos);
        }
        if (size < 8 || pos + static_cast<long long>(size) > end) return false;
        if (std::memcmp(head + 4, "moov", 4) == 0) {
            if (pos + static_cast<long long>(size) != end || size > (64u << 20) || getBE32(head) != size) return false;
            moov.resize(size);
            at = pos;
            return std::fseek(f, static_cast<long>(pos), SEEK_SET) == 0 && std::fread(moov.data(), 1, size, f) == size;
        }
        pos += static_cast<long long>(size);
    }
    return false;
}

// The 'chan' box: its size and type, a version and flags of 0, then the layout big-endian.
std::vector<uint8_t> chanBox(const SoundChannelLayout& l) {
    const std::vector<uint8_t> layout = layoutBytes(l, true);
    std::vector<uint8_t> box(12, 0);
    putBE32(&box[0], static_cast<uint32_t>(12 + layout.size()));
    std::memcpy(&box[4], "chan", 4);
    box.insert(box.end(), layout.begin(), layout.end());
    return box;
}

// Gives the first sound track of a finished movie the layout as its 'chan' box, in place of
// the one the muxer wrote (or as a new one); the boxes around it grow or shrink with it.
bool writeChannelLayoutBox(const std::string& path, const SoundChannelLayout& layout) {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) return false;
    std::vector<uint8_t> moov;
    long long at = 0;
    bool ok = readMovieHeader(f, moov, at);
    const auto entry = ok ? findSoundEntry(moov) : std::nullopt;
    ok = ok && entry;
    if (ok) {
        const std::vector<uint8_t> box = chanBox(layout);
        const size_t from = entry->chan ? entry->chan->at : entry->entry.at + entry->entry.size;
        const size_t old = entry->chan ? entry->chan->size : 0;
        moov.erase(moov.begin() + static_cast<ptrdiff_t>(from), moov.begin() + static_cast<ptrdiff_t>(from + old));
        moov.insert(moov.begin() + static_cast<ptrdiff_t>(from), box.begin(), box.end());
        const auto grow = static_cast<int64_t>(box.size()) - static_cast<int64_t>(old);
        std::vector<size_t> resized = entry->ancestors;
        resized.push_back(entry->entry.at);
        for (size_t boxAt : resized)
            putBE32(&moov[boxAt], static_cast<uint32_t>(static_cast<int64_t>(getBE32(&moov[boxAt])) + grow));
        ok = std::fseek(f, static_cast<long>(at), SEEK_SET) == 0 &&
             std::fwrite(moov.data(), 1, moov.size(), f) == moov.size() && std::fflush(f) == 0 &&
             ::ftruncate(::fileno(f), static_cast<off_t>(at + static_cast<long long>(moov.size()))) == 0;
    }
    return std::fclose(f) == 0 && ok;
}

}  // namespace

std::optional<SoundChannelLayout> movieSoundChannelLayout(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> moov;
    long long at = 0;
    const bool read = readMovieHeader(f, moov, at);
    std::fclose(f);
    const auto entry = read ? findSoundEntry(moov) : std::nullopt;
    if (!entry || !entry->chan || entry->chan->size < 24) return std::nullopt;
    return parseLayout(&moov[entry->chan->at + 12], entry->chan->size - 12, true);
}

namespace {

struct SoundCodec {
    AVCodecID id = AV_CODEC_ID_NONE;
    AVSampleFormat format = AV_SAMPLE_FMT_NONE;
};

// The FFmpeg encoder and sample layout of an encoding; none for what is not written here.
SoundCodec soundCodecOf(const SoundEncoding& e) {
    switch (e.formatID) {
        case kSoundLinearPCM:
            if (e.isFloat) {
                if (e.bits == 32)
                    return {e.bigEndian ? AV_CODEC_ID_PCM_F32BE : AV_CODEC_ID_PCM_F32LE, AV_SAMPLE_FMT_FLT};
                if (e.bits == 64)
                    return {e.bigEndian ? AV_CODEC_ID_PCM_F64BE : AV_CODEC_ID_PCM_F64LE, AV_SAMPLE_FMT_DBL};
                return {};
            }
            switch (e.bits) {
                // FFmpeg's 8-bit encoders both take unsigned samples.
                case 8: return {e.isSigned ? AV_CODEC_ID_PCM_S8 : AV_CODEC_ID_PCM_U8, AV_SAMPLE_FMT_U8};
                case 16:
                    return {e.bigEndian ? AV_CODEC_ID_PCM_S16BE : AV_CODEC_ID_PCM_S16LE, AV_SAMPLE_FMT_S16};
                // 24-bit samples travel as the top bytes of 32-bit ones.
                case 24:
                    return {e.bigEndian ? AV_CODEC_ID_PCM_S24BE : AV_CODEC_ID_PCM_S24LE, AV_SAMPLE_FMT_S32};
                case 32:
                    return {e.bigEndian ? AV_CODEC_ID_PCM_S32BE : AV_CODEC_ID_PCM_S32LE, AV_SAMPLE_FMT_S32};
                default: return {};
            }
        case kSoundAAC: return {AV_CODEC_ID_AAC, AV_SAMPLE_FMT_FLTP};
        case kSoundAppleLossless:
            return {AV_CODEC_ID_ALAC, e.bits > 16 ? AV_SAMPLE_FMT_S32P : AV_SAMPLE_FMT_S16P};
        case kSoundIMA4: return {AV_CODEC_ID_ADPCM_IMA_QT, AV_SAMPLE_FMT_S16P};
        default: return {};
    }
}

const AVCodec* soundEncoderOf(const SoundCodec& sc) {
    if (sc.id == AV_CODEC_ID_NONE) return nullptr;
    // AAC through FFmpeg's own encoder, whatever else the build links.
    const AVCodec* codec =
        sc.id == AV_CODEC_ID_AAC ? avcodec_find_encoder_by_name("aac") : avcodec_find_encoder(sc.id);
    if (!codec || codec->id != sc.id) return nullptr;
    const AVOutputFormat* mov = av_guess_format("mov", nullptr, nullptr);
    if (!mov || avformat_query_codec(mov, sc.id, FF_COMPLIANCE_NORMAL) != 1) return nullptr;
    return codec;
}

// The encoder's own layout of that many channels, else FFmpeg's usual one.
bool layoutFor(const AVCodec* codec, int channels, AVChannelLayout* out) {
    if (!codec->ch_layouts) {
        av_channel_layout_default(out, channels);
        return true;
    }
    for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l)
        if (l->nb_channels == channels) return av_channel_layout_copy(out, l) == 0;
    return false;
}

bool takesRate(const AVCodec* codec, int rate) {
    if (!codec->supported_samplerates) return true;
    for (const int* r = codec->supported_samplerates; *r; ++r)
        if (*r == rate) return true;
    return false;
}

// Whether the encoding stores the channels in the order they are given (the layout then
// says where each sounds), rather than in an order of its own by speaker.
bool keepsChannelOrder(uint32_t formatID) { return formatID == kSoundLinearPCM || formatID == kSoundIMA4; }

bool offersLayout(const AVCodec* codec, const AVChannelLayout& l) {
    if (!codec->ch_layouts) return true;
    for (const AVChannelLayout* k = codec->ch_layouts; k->nb_channels; ++k)
        if (av_channel_layout_compare(k, &l) == 0) return true;
    return false;
}

// An opened sound encoder, or null where the encoding, the channels or the rate do not go.
// What the encoder is sure to refuse is told before it is opened, so that asking costs no
// complaint in the log. With a layout whose speakers the encoder orders itself, `feeds` gets
// for each of the encoder's channels the given channel that goes there (empty: in order).
AVCodecContext* openSoundEncoder(const SoundEncoding& e, int channels, int rate, bool globalHeader,
                                 const SoundChannelLayout* layout = nullptr, std::vector<int>* feeds = nullptr) {
    const SoundCodec sc = soundCodecOf(e);
    const AVCodec* codec = soundEncoderOf(sc);
    if (feeds) feeds->clear();
    if (!codec || channels <= 0 || channels > 64 || rate <= 0 || !takesRate(codec, rate)) return nullptr;
    auto open = [&](const AVChannelLayout* l) -> AVCodecContext* {
        AVCodecContext* c = avcodec_alloc_context3(codec);
        if (!c) return nullptr;
        c->sample_fmt = sc.format;
        c->sample_rate = rate;
        c->time_base = {1, rate};
        if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        const bool laid = l ? av_channel_layout_copy(&c->ch_layout, l) == 0 : layoutFor(codec, channels, &c->ch_layout);
        if (!laid || avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
        return c;
    };
    // By speaker: the surrounds where the layout puts them, else where the encoder takes them.
    const std::vector<uint32_t> labels = layout ? layout->labels() : std::vector<uint32_t>{};
    if (feeds && !keepsChannelOrder(e.formatID) && labels.size() == static_cast<size_t>(channels)) {
        const bool side = surroundsMustBeAtSide(labels);
        for (bool atSide : {side, true}) {
            AVChannelLayout native{};
            std::vector<int> order;
            if (!nativeLayoutOf(labels, atSide, &native, &order) || !offersLayout(codec, native)) continue;
            if (AVCodecContext* c = open(&native)) {
                // Channels already in FFmpeg's order need no reordering.
                bool inOrder = true;
                for (size_t p = 0; p < order.size(); ++p) inOrder = inOrder && order[p] == static_cast<int>(p);
                if (!inOrder) *feeds = std::move(order);
                return c;
            }
        }
    }
    return open(nullptr);
}

int framesPerPacketOf(const AVCodecContext* c) {
    if ((c->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || c->frame_size <= 0) return 0;
    return c->frame_size;
}

template <typename T>
T sampleOf(float v);
template <>
uint8_t sampleOf<uint8_t>(float v) {
    return static_cast<uint8_t>(128 + std::lround(v * 127.0f));
}
template <>
int16_t sampleOf<int16_t>(float v) {
    return static_cast<int16_t>(std::lround(v * 32767.0f));
}
template <>
int32_t sampleOf<int32_t>(float v) {
    return static_cast<int32_t>(std::llround(static_cast<double>(v) * 2147483647.0));
}
template <>
float sampleOf<float>(float v) {
    return v;
}
template <>
double sampleOf<double>(float v) {
    return v;
}

template <typename T>
void store(AVFrame* f, const float* src, int frames, int channels, bool planar) {
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch) {
            const T v = sampleOf<T>(
                src[static_cast<size_t>(i) * static_cast<size_t>(channels) + static_cast<size_t>(ch)]);
            if (planar)
                reinterpret_cast<T*>(f->data[ch])[i] = v;
            else
                reinterpret_cast<T*>(f->data[0])[static_cast<size_t>(i) * static_cast<size_t>(channels) +
                                                 static_cast<size_t>(ch)] = v;
        }
}

// The first `frames` frames of the frame from interleaved samples in [-1, 1]; the rest silent.
void fillSound(AVFrame* f, const float* src, int frames, int channels) {
    const auto format = static_cast<AVSampleFormat>(f->format);
    if (frames < f->nb_samples)
        av_samples_set_silence(f->extended_data, frames, f->nb_samples - frames, channels, format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_U8: store<uint8_t>(f, src, frames, channels, planar); break;
        case AV_SAMPLE_FMT_S16: store<int16_t>(f, src, frames, channels, planar); break;
        case AV_SAMPLE_FMT_S32: store<int32_t>(f, src, frames, channels, planar); break;
        case AV_SAMPLE_FMT_FLT: store<float>(f, src, frames, channels, planar); break;
        case AV_SAMPLE_FMT_DBL: store<double>(f, src, frames, channels, planar); break;
        default: break;
    }
}

}  // namespace

bool canEncodeSound(const SoundEncoding& encoding, int channels, int rate) {
    return soundFramesPerPacket(encoding, channels, rate) > 0;
}

bool canEncodeSound(uint32_t formatID) {
    SoundEncoding e;
    e.formatID = formatID;
    return canEncodeSound(e, 2, 44100);
}

int soundFramesPerPacket(const SoundEncoding& encoding, int channels, int rate) {
    av_log_set_level(AV_LOG_ERROR);
    AVCodecContext* c = openSoundEncoder(encoding, channels, rate, true);
    if (!c) return 0;
    const int frames = std::max(1, framesPerPacketOf(c));
    avcodec_free_context(&c);
    return frames;
}

// What travels to the writer thread: a picture (its bytes, layout and movie time), a
// block of sound (interleaved floats of the file's channels), or the end.
struct RecordingWriter::Engine {
    struct Item {
        enum Kind { picture, sound, end } kind = end;
        PictureFormat format = PictureFormat::RGBA;
        int64_t pts = 0;
        std::vector<uint8_t> bytes;
        std::vector<float> samples;
    };

    Output o;
    SwsContext* sws = nullptr;
    AVPixelFormat swsFrom = AV_PIX_FMT_NONE;
    AVCodecContext* jpegDecoder = nullptr;
    AVFrame* decoded = nullptr;
    AVFrame* soundFrame = nullptr;
    int64_t pictureDuration = 20;  // in 1/600 s
    int64_t soundPts = 0;
    int64_t lastPts = -1;
    // Sound not yet a whole packet (writer thread), and the packet's frames (0: any).
    std::vector<float> pending;
    int soundPacket = 0;
    // Sound given at another rate goes through the resampler first (writer thread).
    SwrContext* swr = nullptr;
    std::vector<float> resampled;
    // For each of the file's channels the given channel that feeds it (empty: in order).
    std::vector<int> feeds;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Item> queue;
    size_t limit = 120;
    bool failed = false;  // writer thread, read after join
    std::atomic<int64_t> pictures{0};
    std::atomic<int64_t> soundFrames{0};
    std::thread thread;

    ~Engine() {
        swr_free(&swr);
        sws_freeContext(sws);
        avcodec_free_context(&jpegDecoder);
        av_frame_free(&decoded);
        av_frame_free(&soundFrame);
    }

    bool push(Item item, bool mayDrop) {
        {
            std::lock_guard lock(mutex);
            if (mayDrop && queue.size() >= limit) return false;
            queue.push_back(std::move(item));
        }
        wake.notify_one();
        return true;
    }

    // Writer thread: the picture in `frame`, from a layout of its own.
    bool convert(const Item& item) {
        const AVCodecContext* c = o.video;
        const uint8_t* src[4] = {};
        int srcStride[4] = {};
        AVPixelFormat from = avFormatOf(item.format);
        int w = c->width, h = c->height;
        if (item.format == PictureFormat::JPEG) {
            if (!jpegDecoder) {
                const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
                if (!codec || !(jpegDecoder = avcodec_alloc_context3(codec)) ||
                    avcodec_open2(jpegDecoder, codec, nullptr) < 0)
                    return false;
                decoded = av_frame_alloc();
                if (!decoded) return false;
            }
            AVPacket* in = av_packet_alloc();
            if (!in) return false;
            in->data = const_cast<uint8_t*>(item.bytes.data());
            in->size = static_cast<int>(item.bytes.size());
            const bool ok = avcodec_send_packet(jpegDecoder, in) >= 0 &&
                            avcodec_receive_frame(jpegDecoder, decoded) >= 0;
            av_packet_free(&in);
            if (!ok) return false;
            from = static_cast<AVPixelFormat>(decoded->format);
            w = decoded->width;
            h = decoded->height;
            for (int i = 0; i < 4; ++i) {
                src[i] = decoded->data[i];
                srcStride[i] = decoded->linesize[i];
            }
        } else {
            src[0] = item.bytes.data();
            srcStride[0] = static_cast<int>(item.bytes.size() / static_cast<size_t>(h));
        }
        if (!sws || swsFrom != from) {
            sws_freeContext(sws);
            sws = sws_getContext(w, h, from, c->width, c->height, c->pix_fmt, SWS_BILINEAR, nullptr, nullptr,
                                 nullptr);
            swsFrom = from;
            if (!sws) return false;
        }
        av_frame_unref(o.frame);
        o.frame->format = c->pix_fmt;
        o.frame->width = c->width;
        o.frame->height = c->height;
        if (av_frame_get_buffer(o.frame, 0) < 0) return false;
        sws_scale(sws, src, srcStride, 0, h, o.frame->data, o.frame->linesize);
        return true;
    }

    bool write(const Item& item) {
        if (item.kind == Item::picture) {
            if (!convert(item)) return false;
            o.frame->pts = item.pts;
            o.frame->quality = o.video->global_quality;
            if (!o.encode(o.video, o.videoStream, o.frame, pictureDuration)) return false;
            pictures.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
        if (!resample(item.samples.data(), static_cast<int>(item.samples.size() / soundChannels()))) return false;
        return writeSound(false);
    }

    size_t soundChannels() const { return static_cast<size_t>(o.sound->ch_layout.nb_channels); }

    // Adds `frames` frames (none: what the resampler still holds) to the pending sound.
    bool resample(const float* samples, int frames) {
        const size_t channels = soundChannels();
        if (!swr) {
            if (samples) pending.insert(pending.end(), samples, samples + static_cast<size_t>(frames) * channels);
            return true;
        }
        const int room = swr_get_out_samples(swr, frames);
        if (room < 0) return false;
        resampled.resize(static_cast<size_t>(room) * channels + channels);
        auto* out = reinterpret_cast<uint8_t*>(resampled.data());
        const auto* in = reinterpret_cast<const uint8_t*>(samples);
        const int made = swr_convert(swr, &out, room + 1, samples ? &in : nullptr, samples ? frames : 0);
        if (made < 0) return false;
        pending.insert(pending.end(), resampled.begin(), resampled.begin() + static_cast<ptrdiff_t>(made * channels));
        return true;
    }

    // Encodes the pending sound in whole packets; at the end also what is left, filled up
    // with silence where the encoder takes nothing shorter.
    bool writeSound(bool last) {
        const auto channels = static_cast<size_t>(o.sound->ch_layout.nb_channels);
        const size_t have = pending.size() / channels;
        size_t at = 0;
        if (soundPacket == 0) {
            if (have && !encodeSound(pending.data(), static_cast<int>(have), static_cast<int>(have)))
                return false;
            at = have;
        } else {
            const auto packet = static_cast<size_t>(soundPacket);
            for (; have - at >= packet; at += packet)
                if (!encodeSound(&pending[at * channels], soundPacket, soundPacket)) return false;
            if (last && have > at) {
                const int n = static_cast<int>(have - at);
                const bool shortLast = (o.sound->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
                if (!encodeSound(&pending[at * channels], n, shortLast ? n : soundPacket)) return false;
                at = have;
            }
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<ptrdiff_t>(at * channels));
        return true;
    }

    // One packet's frame of `frames` frames, the first `given` of them from `src`.
    bool encodeSound(const float* src, int given, int frames) {
        av_frame_unref(soundFrame);
        soundFrame->format = o.sound->sample_fmt;
        soundFrame->nb_samples = frames;
        soundFrame->sample_rate = o.sound->sample_rate;
        if (av_channel_layout_copy(&soundFrame->ch_layout, &o.sound->ch_layout) < 0) return false;
        if (av_frame_get_buffer(soundFrame, 0) < 0) return false;
        fillSound(soundFrame, src, given, o.sound->ch_layout.nb_channels);
        soundFrame->pts = soundPts;
        if (!o.encode(o.sound, o.soundStream, soundFrame, frames)) return false;
        soundPts += frames;
        soundFrames.fetch_add(given, std::memory_order_relaxed);
        return true;
    }

    void run() {
        while (true) {
            Item item;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return !queue.empty(); });
                item = std::move(queue.front());
                queue.pop_front();
            }
            if (item.kind == Item::end) break;
            if (!failed && !write(item)) failed = true;
        }
        if (failed) return;
        // The last picture keeps its length: the encoder's packets carry it from here.
        if (o.video && !o.encode(o.video, o.videoStream, nullptr, pictureDuration)) failed = true;
        if (!failed && o.sound && swr && !resample(nullptr, 0)) failed = true;
        if (!failed && o.sound && !writeSound(true)) failed = true;
        if (!failed && o.sound && !o.encode(o.sound, o.soundStream, nullptr, std::max(1, soundPacket)))
            failed = true;
        if (!failed && av_write_trailer(o.oc) < 0) failed = true;
        if (o.oc->pb) avio_closep(&o.oc->pb);
    }
};

RecordingWriter::RecordingWriter(const RecordingSpec& spec) : spec_(spec) {}

std::unique_ptr<RecordingWriter> RecordingWriter::create(const RecordingSpec& spec, std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<RecordingWriter> {
        if (error) *error = why;
        return nullptr;
    };
    const bool video = spec.width > 0 && spec.height > 0;
    const bool sound = spec.soundChannels > 0 && spec.soundRate > 0;
    if (!video && !sound) return fail("a movie needs pictures or sound");
    if (video && (spec.width % 2 || spec.height % 2)) return fail("the picture size must be even");
    av_log_set_level(AV_LOG_ERROR);
    std::unique_ptr<RecordingWriter> w(new RecordingWriter(spec));
    w->engine_ = std::make_unique<Engine>();
    Engine& e = *w->engine_;
    Output& o = e.o;
    e.limit = std::max<size_t>(1, spec.queueLimit);
    if (avformat_alloc_output_context2(&o.oc, nullptr, "mov", spec.path.c_str()) < 0 || !o.oc)
        return fail("no QuickTime muxer");
    o.pkt = av_packet_alloc();
    o.frame = av_frame_alloc();
    e.soundFrame = av_frame_alloc();
    if (!o.pkt || !o.frame || !e.soundFrame) return fail("out of memory");
    if (video) {
        const bool mjpeg = spec.encoding == VideoEncoding::MJPEG;
        const AVCodec* codec = avcodec_find_encoder(mjpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4);
        if (!codec) return fail("no picture encoder");
        o.videoStream = avformat_new_stream(o.oc, nullptr);
        o.video = avcodec_alloc_context3(codec);
        if (!o.videoStream || !o.video) return fail("out of memory");
        o.video->width = spec.width;
        o.video->height = spec.height;
        o.video->time_base = {1, kPictureScale};
        const double fps = spec.framesPerSecond > 0 ? spec.framesPerSecond : 30;
        o.video->framerate = {static_cast<int>(std::lround(fps * 1000)), 1000};
        e.pictureDuration = std::max<int64_t>(1, std::llround(kPictureScale / fps));
        o.video->gop_size = mjpeg ? 1 : 30;
        o.video->max_b_frames = 0;
        o.video->pix_fmt = AV_PIX_FMT_YUV420P;
        if (mjpeg) o.video->color_range = AVCOL_RANGE_JPEG;
        o.video->flags |= AV_CODEC_FLAG_QSCALE;
        o.video->global_quality = FF_QP2LAMBDA * qscaleOf(spec.pictureQuality);
        if (o.oc->oformat->flags & AVFMT_GLOBALHEADER) o.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(o.video, codec, nullptr) < 0) return fail("the picture encoder does not open");
        if (avcodec_parameters_from_context(o.videoStream->codecpar, o.video) < 0) return fail("bad parameters");
        o.videoStream->time_base = o.video->time_base;
    }
    if (sound) {
        if (spec.soundLayout && spec.soundLayout->channelCount() != spec.soundChannels)
            return fail("the channel layout places another number of channels");
        o.sound = openSoundEncoder(spec.soundEncoding, spec.soundChannels, spec.soundRate,
                                   (o.oc->oformat->flags & AVFMT_GLOBALHEADER) != 0,
                                   spec.soundLayout ? &*spec.soundLayout : nullptr, &e.feeds);
        if (!o.sound) return fail("no sound encoder for that encoding, channel count and rate");
        const int inputRate = spec.soundInputRate > 0 ? spec.soundInputRate : spec.soundRate;
        if (inputRate != spec.soundRate) {
            AVChannelLayout channels{};
            av_channel_layout_default(&channels, spec.soundChannels);
            if (swr_alloc_set_opts2(&e.swr, &channels, AV_SAMPLE_FMT_FLT, spec.soundRate, &channels,
                                    AV_SAMPLE_FMT_FLT, inputRate, 0, nullptr) < 0 ||
                swr_init(e.swr) < 0)
                return fail("the sound cannot be resampled to the file's rate");
        }
        e.soundPacket = framesPerPacketOf(o.sound);
        o.soundStream = avformat_new_stream(o.oc, nullptr);
        if (!o.soundStream) return fail("out of memory");
        if (avcodec_parameters_from_context(o.soundStream->codecpar, o.sound) < 0)
            return fail("bad parameters");
        o.soundStream->time_base = o.sound->time_base;
    }
    if (avio_open(&o.oc->pb, spec.path.c_str(), AVIO_FLAG_WRITE) < 0) return fail("the file cannot be written");
    if (avformat_write_header(o.oc, nullptr) < 0) return fail("the movie header cannot be written");
    e.thread = std::thread([&e] { e.run(); });
    return w;
}

RecordingWriter::~RecordingWriter() {
    if (engine_ && engine_->thread.joinable()) finish();
}

bool RecordingWriter::addPicture(PictureFormat format, const uint8_t* bytes, size_t size, double time) {
    if (finished_ || paused_ || !engine_->o.video || !bytes || size == 0) return false;
    const size_t want = pictureBytes(format, spec_.width, spec_.height);
    if (format != PictureFormat::JPEG && size != want) return false;
    const int64_t pts = std::llround((time - pausedTotal_) * kPictureScale);
    if (time <= lastPicture_ || pts <= engine_->lastPts) {
        ++dropped_;
        return false;
    }
    Engine::Item item;
    item.kind = Engine::Item::picture;
    item.format = format;
    item.pts = pts;
    item.bytes.assign(bytes, bytes + size);
    if (!engine_->push(std::move(item), true)) {
        ++dropped_;
        return false;
    }
    lastPicture_ = time;
    engine_->lastPts = pts;
    return true;
}

bool RecordingWriter::addSound(const float* interleaved, int frames) {
    if (finished_ || paused_ || !engine_->o.sound || !interleaved || frames <= 0) return false;
    Engine::Item item;
    item.kind = Engine::Item::sound;
    const auto out = static_cast<size_t>(spec_.soundChannels);
    const auto in =
        static_cast<size_t>(spec_.soundInputChannels > 0 ? spec_.soundInputChannels : spec_.soundChannels);
    item.samples.resize(static_cast<size_t>(frames) * out);
    const std::vector<int>& feeds = engine_->feeds;
    for (size_t f = 0; f < static_cast<size_t>(frames); ++f)
        for (size_t ch = 0; ch < out; ++ch) {
            const size_t placed = ch < feeds.size() ? static_cast<size_t>(feeds[ch]) : ch;
            const size_t from = in == 1 ? 0 : placed;
            const float v = from < in ? interleaved[f * in + from] : 0.0f;
            // NaN counts as silence: it has no place in any sample format.
            item.samples[f * out + ch] = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        }
    // Sound is never dropped for a full queue: a gap would shift everything after it.
    return engine_->push(std::move(item), false);
}

void RecordingWriter::pause(double time) {
    if (paused_ || finished_) return;
    paused_ = true;
    pausedSince_ = time;
}

void RecordingWriter::resume(double time) {
    if (!paused_ || finished_) return;
    paused_ = false;
    if (time > pausedSince_) pausedTotal_ += time - pausedSince_;
}

bool RecordingWriter::finish() {
    if (finished_) return result_;
    finished_ = true;
    engine_->push(Engine::Item{}, false);
    engine_->thread.join();
    result_ = !engine_->failed;
    // Encodings that keep the channels as given say where each sounds in the 'chan' box
    // (the muxer's own one only knows FFmpeg's layouts).
    if (result_ && spec_.soundLayout && engine_->o.sound && keepsChannelOrder(spec_.soundEncoding.formatID))
        result_ = writeChannelLayoutBox(spec_.path, *spec_.soundLayout);
    return result_;
}

int64_t RecordingWriter::picturesWritten() const { return engine_->pictures.load(std::memory_order_relaxed); }
int64_t RecordingWriter::soundFramesWritten() const { return engine_->soundFrames.load(std::memory_order_relaxed); }

// ---- Appending ---------------------------------------------------------------------------

namespace {

struct Input {
    AVFormatContext* fc = nullptr;
    ~Input() { avformat_close_input(&fc); }
    bool open(const std::string& path) {
        return avformat_open_input(&fc, path.c_str(), nullptr, nullptr) == 0 &&
               avformat_find_stream_info(fc, nullptr) >= 0;
    }
};

bool sameTrack(const AVCodecParameters* a, const AVCodecParameters* b) {
    if (a->codec_type != b->codec_type || a->codec_id != b->codec_id) return false;
    if (a->codec_type == AVMEDIA_TYPE_VIDEO) return a->width == b->width && a->height == b->height;
    return a->sample_rate == b->sample_rate && a->ch_layout.nb_channels == b->ch_layout.nb_channels;
}

// The movie's first track like `wanted`, skipping those already taken; -1 when none.
int matchingTrack(const AVFormatContext* fc, const AVCodecParameters* wanted, const std::vector<bool>& taken) {
    for (unsigned i = 0; i < fc->nb_streams; ++i)
        if (!taken[i] && sameTrack(fc->streams[i]->codecpar, wanted)) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::optional<bool> movieHoldsSamples(const std::string& path) {
    av_log_set_level(AV_LOG_ERROR);
    Input in;
    if (!in.open(path)) return std::nullopt;
    AVPacket* pkt = av_packet_alloc();
    if (!pkt) return std::nullopt;
    const bool any = av_read_frame(in.fc, pkt) >= 0;
    av_packet_free(&pkt);
    return any;
}

bool canAppendRecording(const std::string& path, const RecordingSpec& spec, std::string* why) {
    auto no = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    av_log_set_level(AV_LOG_ERROR);
    Input in;
    if (!in.open(path)) return no("it is no movie");
    std::vector<bool> taken(in.fc->nb_streams, false);
    if (spec.width > 0 && spec.height > 0) {
        AVCodecParameters* p = avcodec_parameters_alloc();
        p->codec_type = AVMEDIA_TYPE_VIDEO;
        p->codec_id = spec.encoding == VideoEncoding::MJPEG ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4;
        p->width = spec.width;
        p->height = spec.height;
        const int k = matchingTrack(in.fc, p, taken);
        avcodec_parameters_free(&p);
        if (k < 0)
            return no("its pictures are not " + std::to_string(spec.width) + " x " + std::to_string(spec.height) +
                      (spec.encoding == VideoEncoding::MJPEG ? " Motion JPEG" : " MPEG-4"));
        taken[static_cast<size_t>(k)] = true;
    }
    if (spec.soundChannels > 0) {
        AVCodecParameters* p = avcodec_parameters_alloc();
        p->codec_type = AVMEDIA_TYPE_AUDIO;
        p->codec_id = soundCodecOf(spec.soundEncoding).id;
        p->sample_rate = spec.soundRate;
        av_channel_layout_default(&p->ch_layout, spec.soundChannels);
        const int k = matchingTrack(in.fc, p, taken);
        avcodec_parameters_free(&p);
        if (k < 0)
            return no("its sound is not " + std::string(avcodec_get_name(soundCodecOf(spec.soundEncoding).id)) + " of " +
                      std::to_string(spec.soundChannels) + " channels at " + std::to_string(spec.soundRate) + " Hz");
    }
    return true;
}

bool appendMovie(const std::string& path, const std::string& addition, std::string* error) {
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    av_log_set_level(AV_LOG_ERROR);
    Input first, second;
    if (!first.open(path)) return fail("the movie cannot be read");
    if (!second.open(addition)) return fail("the recording cannot be read");
    const std::optional<SoundChannelLayout> layout = movieSoundChannelLayout(path);
    const std::string temporary = path + ".joined";
    Output o;
    if (avformat_alloc_output_context2(&o.oc, nullptr, "mov", temporary.c_str()) < 0 || !o.oc)
        return fail("no QuickTime muxer");
    // The first movie's tracks; each track of the second goes to one like it.
    std::vector<int> toOut(first.fc->nb_streams, -1), secondToOut(second.fc->nb_streams, -1);
    for (unsigned i = 0; i < first.fc->nb_streams; ++i) {
        const AVStream* in = first.fc->streams[i];
        const AVMediaType type = in->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO) continue;
        AVStream* out = avformat_new_stream(o.oc, nullptr);
        if (!out || avcodec_parameters_copy(out->codecpar, in->codecpar) < 0) return fail("out of memory");
        out->codecpar->codec_tag = 0;
        out->time_base = in->time_base;
        toOut[i] = out->index;
    }
    std::vector<bool> taken(first.fc->nb_streams, false);
    for (unsigned j = 0; j < second.fc->nb_streams; ++j) {
        const AVMediaType type = second.fc->streams[j]->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO) continue;
        const int k = matchingTrack(first.fc, second.fc->streams[j]->codecpar, taken);
        if (k < 0 || toOut[static_cast<size_t>(k)] < 0) return fail("the recording's tracks differ from the movie's");
        taken[static_cast<size_t>(k)] = true;
        secondToOut[j] = toOut[static_cast<size_t>(k)];
    }
    if (avio_open(&o.oc->pb, temporary.c_str(), AVIO_FLAG_WRITE) < 0) return fail("the joined movie cannot be written");
    if (avformat_write_header(o.oc, nullptr) < 0) return fail("the joined movie's header cannot be written");

    // Per track of the joined movie: where its time has got to and its last decoding time.
    const size_t tracks = o.oc->nb_streams;
    std::vector<int64_t> lastDts(tracks, INT64_MIN), shift(tracks, 0);
    std::vector<bool> shifted(tracks, false);
    int64_t end = 0;  // of the first movie, in microseconds
    AVPacket* pkt = av_packet_alloc();
    if (!pkt) return fail("out of memory");
    bool ok = true;
    auto copy = [&](AVFormatContext* fc, const std::vector<int>& map, bool second) {
        while (ok && av_read_frame(fc, pkt) >= 0) {
            const int k = static_cast<unsigned>(pkt->stream_index) < map.size() ? map[static_cast<size_t>(pkt->stream_index)] : -1;
            if (k < 0) {
                av_packet_unref(pkt);
                continue;
            }
            const auto t = static_cast<size_t>(k);
            const AVRational from = fc->streams[pkt->stream_index]->time_base;
            AVStream* to = o.oc->streams[k];
            if (pkt->duration == 0 && to->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && to->codecpar->frame_size > 0)
                pkt->duration = av_rescale_q(to->codecpar->frame_size, {1, to->codecpar->sample_rate}, from);
            av_packet_rescale_ts(pkt, from, to->time_base);
            if (second) {
                if (!shifted[t]) {
                    // The second movie starts where the first ends; a track whose first
                    // packet would still overlap its own last one waits for it.
                    shift[t] = av_rescale_q(end, AV_TIME_BASE_Q, to->time_base);
                    const int64_t dts = pkt->dts != AV_NOPTS_VALUE ? pkt->dts : pkt->pts;
                    if (lastDts[t] != INT64_MIN && dts + shift[t] <= lastDts[t]) shift[t] = lastDts[t] + 1 - dts;
                    shifted[t] = true;
                }
                if (pkt->pts != AV_NOPTS_VALUE) pkt->pts += shift[t];
                if (pkt->dts != AV_NOPTS_VALUE) pkt->dts += shift[t];
            } else {
                const int64_t last = (pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts) + pkt->duration;
                end = std::max(end, av_rescale_q(last, to->time_base, AV_TIME_BASE_Q));
            }
            if (pkt->dts != AV_NOPTS_VALUE) lastDts[t] = std::max(lastDts[t], pkt->dts);
            pkt->stream_index = k;
            pkt->pos = -1;
            if (av_interleaved_write_frame(o.oc, pkt) < 0) ok = false;
        }
    };
    copy(first.fc, toOut, false);
    copy(second.fc, secondToOut, true);
    av_packet_free(&pkt);
    if (!ok) {
        std::remove(temporary.c_str());
        return fail("the joined movie cannot be written");
    }
    if (av_write_trailer(o.oc) < 0 || avio_closep(&o.oc->pb) < 0) {
        std::remove(temporary.c_str());
        return fail("the joined movie cannot be finished");
    }
    if (layout && !writeChannelLayoutBox(temporary, *layout)) {
        std::remove(temporary.c_str());
        return fail("the sound's channel layout cannot be kept");
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return fail("the joined movie cannot take the movie's place");
    }
    return true;
}

}  // namespace platform::media
