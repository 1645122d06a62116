#pragma once
// A movie's first sound track as FFmpeg reads it: its encoding, channels, rate and length,
// and every sample decoded (tests that write movies look at what the file holds). The test
// program links FFmpeg itself.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct MovieSound {
    AVCodecID codec = AV_CODEC_ID_NONE;
    int channels = 0;
    int rate = 0;
    uint64_t layoutMask = 0;     // FFmpeg's speakers of the channels; 0 when it names none
    int64_t durationFrames = 0;  // what the track says, at its own rate
    std::vector<float> samples;  // decoded, interleaved
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

namespace movie_sound_detail {

template <typename T>
float toFloat(T v);
template <>
inline float toFloat(uint8_t v) {
    return (static_cast<float>(v) - 128.0f) / 127.0f;
}
template <>
inline float toFloat(int16_t v) {
    return static_cast<float>(v) / 32767.0f;
}
template <>
inline float toFloat(int32_t v) {
    return static_cast<float>(static_cast<double>(v) / 2147483647.0);
}
template <>
inline float toFloat(float v) {
    return v;
}
template <>
inline float toFloat(double v) {
    return static_cast<float>(v);
}

template <typename T>
void append(const AVFrame* f, int channels, std::vector<float>& out) {
    const bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(f->format)) != 0;
    for (int i = 0; i < f->nb_samples; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(toFloat(planar ? reinterpret_cast<const T*>(f->extended_data[c])[i]
                                         : reinterpret_cast<const T*>(f->data[0])[i * channels + c]));
}

}  // namespace movie_sound_detail

// The first sound track, decoded whole by FFmpeg.
inline MovieSound readMovieSound(const std::string& path) {
    MovieSound r;
    AVFormatContext* fc = nullptr;
    if (avformat_open_input(&fc, path.c_str(), nullptr, nullptr) < 0) return r;
    avformat_find_stream_info(fc, nullptr);
    const int stream = av_find_best_stream(fc, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream >= 0) {
        const AVStream* st = fc->streams[stream];
        r.codec = st->codecpar->codec_id;
        r.channels = st->codecpar->ch_layout.nb_channels;
        if (st->codecpar->ch_layout.order == AV_CHANNEL_ORDER_NATIVE) r.layoutMask = st->codecpar->ch_layout.u.mask;
        r.rate = st->codecpar->sample_rate;
        r.durationFrames = av_rescale_q(st->duration, st->time_base, {1, r.rate});
        const AVCodec* codec = avcodec_find_decoder(r.codec);
        AVCodecContext* dc = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (dc && avcodec_parameters_to_context(dc, st->codecpar) >= 0 &&
            avcodec_open2(dc, codec, nullptr) >= 0) {
            AVPacket* pkt = av_packet_alloc();
            AVFrame* f = av_frame_alloc();
            auto drain = [&] {
                while (avcodec_receive_frame(dc, f) >= 0) {
                    switch (av_get_packed_sample_fmt(static_cast<AVSampleFormat>(f->format))) {
                        case AV_SAMPLE_FMT_U8:
                            movie_sound_detail::append<uint8_t>(f, r.channels, r.samples);
                            break;
                        case AV_SAMPLE_FMT_S16:
                            movie_sound_detail::append<int16_t>(f, r.channels, r.samples);
                            break;
                        case AV_SAMPLE_FMT_S32:
                            movie_sound_detail::append<int32_t>(f, r.channels, r.samples);
                            break;
                        case AV_SAMPLE_FMT_FLT:
                            movie_sound_detail::append<float>(f, r.channels, r.samples);
                            break;
                        case AV_SAMPLE_FMT_DBL:
                            movie_sound_detail::append<double>(f, r.channels, r.samples);
                            break;
                        default: break;
                    }
                    av_frame_unref(f);
                }
            };
            while (av_read_frame(fc, pkt) >= 0) {
                if (pkt->stream_index == stream && avcodec_send_packet(dc, pkt) >= 0) drain();
                av_packet_unref(pkt);
            }
            avcodec_send_packet(dc, nullptr);
            drain();
            av_frame_free(&f);
            av_packet_free(&pkt);
        }
        avcodec_free_context(&dc);
    }
    avformat_close_input(&fc);
    return r;
}

// A movie's first picture track as FFmpeg reads it: its encoding, size and pictures.
struct MoviePictures {
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0, height = 0;
    int64_t pictures = 0;  // packets of the track
    double seconds = 0;    // from the first picture's start to the last one's end
};

inline MoviePictures readMoviePictures(const std::string& path) {
    MoviePictures r;
    AVFormatContext* fc = nullptr;
    if (avformat_open_input(&fc, path.c_str(), nullptr, nullptr) < 0) return r;
    avformat_find_stream_info(fc, nullptr);
    const int stream = av_find_best_stream(fc, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream >= 0) {
        const AVStream* st = fc->streams[stream];
        r.codec = st->codecpar->codec_id;
        r.width = st->codecpar->width;
        r.height = st->codecpar->height;
        AVPacket* pkt = av_packet_alloc();
        int64_t first = INT64_MAX, last = INT64_MIN;
        while (av_read_frame(fc, pkt) >= 0) {
            if (pkt->stream_index == stream) {
                ++r.pictures;
                first = std::min(first, pkt->pts);
                last = std::max(last, pkt->pts + pkt->duration);
            }
            av_packet_unref(pkt);
        }
        av_packet_free(&pkt);
        if (r.pictures) r.seconds = static_cast<double>(last - first) * av_q2d(st->time_base);
    }
    avformat_close_input(&fc);
    return r;
}
