// QuickTime files through FFmpeg's encoders and muxer: the synthetic test movies and the
// recording writer share one output (Output) and its encoding step. The muxer writes the movie
// header last, so a "play" user-data item is added by growing that last box.
#include "platform/media/movie_writer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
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

// An opened sound encoder, or null where the encoding, the channels or the rate do not go.
// What the encoder is sure to refuse is told before it is opened, so that asking costs no
// complaint in the log.
AVCodecContext* openSoundEncoder(const SoundEncoding& e, int channels, int rate, bool globalHeader) {
    const SoundCodec sc = soundCodecOf(e);
    const AVCodec* codec = soundEncoderOf(sc);
    if (!codec || channels <= 0 || channels > 64 || rate <= 0 || !takesRate(codec, rate)) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) return nullptr;
    c->sample_fmt = sc.format;
    c->sample_rate = rate;
    c->time_base = {1, rate};
    if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!layoutFor(codec, channels, &c->ch_layout) || avcodec_open2(c, codec, nullptr) < 0)
        avcodec_free_context(&c);
    return c;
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

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Item> queue;
    size_t limit = 120;
    bool failed = false;  // writer thread, read after join
    std::atomic<int64_t> pictures{0};
    std::atomic<int64_t> soundFrames{0};
    std::thread thread;

    ~Engine() {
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
        pending.insert(pending.end(), item.samples.begin(), item.samples.end());
        return writeSound(false);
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
        o.video->global_quality = FF_QP2LAMBDA * 3;
        if (o.oc->oformat->flags & AVFMT_GLOBALHEADER) o.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(o.video, codec, nullptr) < 0) return fail("the picture encoder does not open");
        if (avcodec_parameters_from_context(o.videoStream->codecpar, o.video) < 0) return fail("bad parameters");
        o.videoStream->time_base = o.video->time_base;
    }
    if (sound) {
        o.sound = openSoundEncoder(spec.soundEncoding, spec.soundChannels, spec.soundRate,
                                   (o.oc->oformat->flags & AVFMT_GLOBALHEADER) != 0);
        if (!o.sound) return fail("no sound encoder for that encoding, channel count and rate");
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
    for (size_t f = 0; f < static_cast<size_t>(frames); ++f)
        for (size_t ch = 0; ch < out; ++ch) {
            const size_t from = in == 1 ? 0 : ch;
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
    return result_;
}

int64_t RecordingWriter::picturesWritten() const { return engine_->pictures.load(std::memory_order_relaxed); }
int64_t RecordingWriter::soundFramesWritten() const { return engine_->soundFrames.load(std::memory_order_relaxed); }

}  // namespace platform::media
