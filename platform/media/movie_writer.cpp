// Small QuickTime files through FFmpeg's encoders and muxer. The muxer writes the movie
// header last, so a "play" user-data item is added by growing that last box.
#include "platform/media/movie_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/media/movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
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
