// Movie files through FFmpeg: the video samples' times from the container's index, a
// picture by seeking to the keyframe at or before it and decoding forward (or decoding on
// from the last picture when that is nearer), and the sound track read by a format
// context of its own, so pictures and sound never move each other's read position.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/foundation/input_files.h"
#include "platform/foundation/log.h"
#include "platform/media/movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform::media {
namespace {

constexpr AVRational kMovieBase{1, static_cast<int>(kMovieTimeScale)};
constexpr double kMonoToBoth[2] = {1.0, 1.0};

struct Input {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* dec = nullptr;
    int stream = -1;
    ~Input() {
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
    }
    // Opens the file and the best stream of `type` with its decoder; false without one.
    bool open(const std::string& path, AVMediaType type) {
        AVDictionary* opts = nullptr;
        av_dict_set(&opts, "export_all", "1", 0);  // keeps user-data items such as "play"
        const int r = avformat_open_input(&fmt, path.c_str(), nullptr, &opts);
        av_dict_free(&opts);
        if (r < 0) return false;
        if (avformat_find_stream_info(fmt, nullptr) < 0) return false;
        const AVCodec* codec = nullptr;
        stream = av_find_best_stream(fmt, type, -1, -1, &codec, 0);
        if (stream < 0 || !codec) return false;
        dec = avcodec_alloc_context3(codec);
        if (!dec || avcodec_parameters_to_context(dec, fmt->streams[stream]->codecpar) < 0) return false;
        dec->thread_count = 1;
        if (avcodec_open2(dec, codec, nullptr) < 0) return false;
        for (unsigned i = 0; i < fmt->nb_streams; ++i)
            if (static_cast<int>(i) != stream) fmt->streams[i]->discard = AVDISCARD_ALL;
        return true;
    }
    AVStream* st() const { return fmt->streams[stream]; }
    // The next decoded frame, reading packets as the decoder asks for them (at the end of
    // the file the decoder is drained): 0, AVERROR_EOF once drained, or an error.
    int nextFrame(AVFrame* frame, AVPacket* pkt) {
        while (true) {
            const int r = avcodec_receive_frame(dec, frame);
            if (r != AVERROR(EAGAIN)) return r;
            if (av_read_frame(fmt, pkt) < 0) {
                avcodec_send_packet(dec, nullptr);
                continue;
            }
            if (pkt->stream_index == stream) avcodec_send_packet(dec, pkt);
            av_packet_unref(pkt);
        }
    }
    // The movie's time 0 in this stream's units.
    int64_t origin() const {
        if (fmt->start_time == AV_NOPTS_VALUE) return 0;
        return av_rescale_q(fmt->start_time, AV_TIME_BASE_Q, st()->time_base);
    }
};

class FfmpegSource final : public MovieSource {
  public:
    ~FfmpegSource() override {
        av_frame_free(&frame_);
        av_frame_free(&last_);
        av_packet_free(&pkt_);
        sws_freeContext(sws_);
        swr_free(&swr_);
    }

    bool open(const std::string& path) {
        AVFormatContext* probe = nullptr;
        AVDictionary* opts = nullptr;
        av_dict_set(&opts, "export_all", "1", 0);
        const int r = avformat_open_input(&probe, path.c_str(), nullptr, &opts);
        av_dict_free(&opts);
        if (r < 0) return false;
        if (avformat_find_stream_info(probe, nullptr) < 0) {
            avformat_close_input(&probe);
            return false;
        }
        for (unsigned i = 0; i < probe->nb_streams; ++i) {
            switch (probe->streams[i]->codecpar->codec_type) {
                case AVMEDIA_TYPE_VIDEO:
                    if (!(probe->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
                        kinds_.push_back(MediaKind::video);
                    break;
                case AVMEDIA_TYPE_AUDIO: kinds_.push_back(MediaKind::sound); break;
                case AVMEDIA_TYPE_SUBTITLE: kinds_.push_back(MediaKind::text); break;
                case AVMEDIA_TYPE_DATA: kinds_.push_back(MediaKind::data); break;
                default: kinds_.push_back(MediaKind::other); break;
            }
        }
        if (const AVDictionaryEntry* e = av_dict_get(probe->metadata, "play", nullptr, AV_DICT_MATCH_CASE))
            play_ = std::string(e->value, std::strlen(e->value) == 0 ? 1 : std::strlen(e->value));
        if (probe->duration != AV_NOPTS_VALUE && probe->duration > 0)
            duration_ = av_rescale_q(probe->duration, AV_TIME_BASE_Q, kMovieBase);
        avformat_close_input(&probe);

        pkt_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        last_ = av_frame_alloc();
        if (!pkt_ || !frame_ || !last_) return false;
        if (video_.open(path, AVMEDIA_TYPE_VIDEO) &&
            !(video_.st()->disposition & AV_DISPOSITION_ATTACHED_PIC))
            indexVideo();
        sound_ = sndIn_.open(path, AVMEDIA_TYPE_AUDIO);
        if (times_.empty() && !sound_) return false;
        if (duration_ <= 0 && !times_.empty()) duration_ = times_.back() + 1;
        return duration_ > 0;
    }

    TimeValue duration() const override { return duration_; }
    const std::vector<TimeValue>& videoSampleTimes() const override { return times_; }
    std::vector<MediaKind> trackKinds() const override { return kinds_; }
    std::optional<std::string> userData(const std::string& type) const override {
        if (type == "play") return play_;
        return std::nullopt;
    }
    int width() const override { return times_.empty() ? 0 : video_.dec->width; }
    int height() const override { return times_.empty() ? 0 : video_.dec->height; }

    bool frameAt(TimeValue t, Image& out) override {
        if (times_.empty()) return false;
        auto it = std::upper_bound(times_.begin(), times_.end(), t);
        const auto k = static_cast<int>(std::max<ptrdiff_t>(it - times_.begin() - 1, 0));
        int key = k;
        while (key > 0 && !keys_[static_cast<size_t>(key)]) --key;
        if (drained_ || lastIndex_ < key || lastIndex_ > k) {
            if (av_seek_frame(video_.fmt, video_.stream, pts_[static_cast<size_t>(key)],
                              AVSEEK_FLAG_BACKWARD) < 0)
                return false;
            avcodec_flush_buffers(video_.dec);
            lastIndex_ = -1;
            drained_ = false;
            av_frame_unref(last_);
        }
        while (lastIndex_ < k) {
            const int r = video_.nextFrame(frame_, pkt_);
            if (r == AVERROR_EOF) {
                drained_ = true;
                break;
            }
            if (r < 0) return false;
            const int64_t pts = frame_->best_effort_timestamp;
            auto at = std::upper_bound(pts_.begin(), pts_.end(), pts);
            lastIndex_ = static_cast<int>(std::max<ptrdiff_t>(at - pts_.begin() - 1, 0));
            av_frame_unref(last_);
            av_frame_move_ref(last_, frame_);
        }
        if (!last_->data[0]) return false;
        return convert(out);
    }

    bool hasSound() const override { return sound_; }

    void seekSound(int64_t frame, double rate) override {
        if (!sound_) return;
        if (rate != outRate_ || !swr_) {
            swr_free(&swr_);
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_FLT, static_cast<int>(rate),
                                    &sndIn_.dec->ch_layout, sndIn_.dec->sample_fmt, sndIn_.dec->sample_rate,
                                    0, nullptr) < 0 ||
                // A mono track plays at full level on both sides.
                (sndIn_.dec->ch_layout.nb_channels == 1 && swr_set_matrix(swr_, kMonoToBoth, 1) < 0) ||
                swr_init(swr_) < 0) {
                swr_free(&swr_);
                return;
            }
            outRate_ = rate;
        }
        const AVRational tb = sndIn_.st()->time_base;
        const auto ts = static_cast<int64_t>(std::floor(static_cast<double>(frame) / rate * tb.den / tb.num)) +
                        sndIn_.origin();
        av_seek_frame(sndIn_.fmt, sndIn_.stream, ts, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(sndIn_.dec);
        swr_init(swr_);
        pending_.clear();
        pendingAt_ = 0;
        soundFrom_ = frame;
        soundEnded_ = false;
    }

    int readSound(float* out, int frames) override {
        if (!swr_) return 0;
        int n = 0;
        while (n < frames) {
            const size_t have = (pending_.size() - pendingAt_) / 2;
            if (have > 0) {
                const auto take = std::min<size_t>(have, static_cast<size_t>(frames - n));
                std::memcpy(out + n * 2, pending_.data() + pendingAt_, take * 2 * sizeof(float));
                pendingAt_ += take * 2;
                n += static_cast<int>(take);
                continue;
            }
            pending_.clear();
            pendingAt_ = 0;
            if (soundEnded_ || !decodeSound()) break;
        }
        return n;
    }

  private:
    void indexVideo() {
        AVStream* st = video_.st();
        std::vector<std::pair<int64_t, bool>> entries;
        const int count = avformat_index_get_entries_count(st);
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* e = avformat_index_get_entry(st, i);
            if (e && !(e->flags & AVINDEX_DISCARD_FRAME))
                entries.emplace_back(e->timestamp, e->flags & AVINDEX_KEYFRAME);
        }
        if (entries.empty()) {
            while (av_read_frame(video_.fmt, pkt_) >= 0) {
                if (pkt_->stream_index == video_.stream) {
                    const int64_t ts = pkt_->pts != AV_NOPTS_VALUE ? pkt_->pts : pkt_->dts;
                    if (ts != AV_NOPTS_VALUE) entries.emplace_back(ts, pkt_->flags & AV_PKT_FLAG_KEY);
                }
                av_packet_unref(pkt_);
            }
            av_seek_frame(video_.fmt, video_.stream, entries.empty() ? 0 : entries.front().first,
                          AVSEEK_FLAG_BACKWARD);
        }
        std::sort(entries.begin(), entries.end());
        if (!entries.empty()) entries.front().second = true;  // decoding starts somewhere
        const int64_t origin = video_.origin();
        for (const auto& [ts, key] : entries) {
            const TimeValue t = std::max<TimeValue>(0, av_rescale_q(ts - origin, st->time_base, kMovieBase));
            if (!times_.empty() && t <= times_.back())
                continue;  // two samples at one movie time: keep the first
            times_.push_back(t);
            pts_.push_back(ts);
            keys_.push_back(key);
        }
    }

    bool convert(Image& out) {
        const int w = last_->width, h = last_->height;
        sws_ = sws_getCachedContext(sws_, w, h, static_cast<AVPixelFormat>(last_->format), w, h,
                                    AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws_) return false;
        if (out.width != w || out.height != h) out.resize(w, h);
        uint8_t* dst[1] = {out.pixels.data()};
        const int stride[1] = {w * 4};
        sws_scale(sws_, last_->data, last_->linesize, 0, h, dst, stride);
        return true;
    }

    // Decodes the next sound frame into pending_, dropping what lies before soundFrom_.
    bool decodeSound() {
        const int r = sndIn_.nextFrame(frame_, pkt_);
        if (r == AVERROR_EOF) {
            // The resampler still holds the last few frames of the sound.
            soundEnded_ = true;
            const int capacity = swr_get_out_samples(swr_, 0);
            converted_.resize(static_cast<size_t>(std::max(capacity, 0)) * 2);
            uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(converted_.data())};
            const int got = capacity > 0 ? swr_convert(swr_, dst, capacity, nullptr, 0) : 0;
            if (got <= 0) return false;
            pending_.assign(converted_.begin(), converted_.begin() + got * 2);
            return true;
        }
        if (r < 0) return false;
        const int capacity = swr_get_out_samples(swr_, frame_->nb_samples);
        converted_.resize(static_cast<size_t>(std::max(capacity, 0)) * 2);
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(converted_.data())};
        const int got = swr_convert(swr_, dst, capacity, const_cast<const uint8_t**>(frame_->extended_data),
                                    frame_->nb_samples);
        int64_t skip = 0;
        if (frame_->best_effort_timestamp != AV_NOPTS_VALUE) {
            const AVRational tb = sndIn_.st()->time_base;
            const double at = static_cast<double>(frame_->best_effort_timestamp - sndIn_.origin()) * tb.num /
                              tb.den * outRate_;
            skip = std::max<int64_t>(0, std::llround(static_cast<double>(soundFrom_) - at));
        }
        av_frame_unref(frame_);
        if (got > skip) pending_.assign(converted_.begin() + skip * 2, converted_.begin() + got * 2);
        return true;
    }

    Input video_, sndIn_;
    std::vector<MediaKind> kinds_;
    std::optional<std::string> play_;
    TimeValue duration_ = 0;
    std::vector<TimeValue> times_;
    std::vector<int64_t> pts_;
    std::vector<bool> keys_;
    AVPacket* pkt_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVFrame* last_ = nullptr;
    int lastIndex_ = -1;
    bool drained_ = false;
    SwsContext* sws_ = nullptr;
    bool sound_ = false;
    SwrContext* swr_ = nullptr;
    double outRate_ = 0;
    std::vector<float> converted_;
    std::vector<float> pending_;
    size_t pendingAt_ = 0;
    int64_t soundFrom_ = 0;  // the first frame wanted after a seek, at outRate_
    bool soundEnded_ = false;
};

}  // namespace

std::shared_ptr<Movie> Movie::open(const std::string& path) {
    if (path.empty()) return nullptr;
    // Only a regular file is a movie: FFmpeg's open of a named pipe would wait, with the
    // thread that asked (often the main one), until some writer came.
    std::string why;
    const int fd = platform::openRegularFile(path, &why);
    if (fd < 0) {
        if (errno != ENOENT) platform::NSLog("The movie %s is not opened: %s", path.c_str(), why.c_str());
        return nullptr;
    }
    ::close(fd);
    av_log_set_level(AV_LOG_ERROR);
    auto source = std::make_unique<FfmpegSource>();
    // Through the file protocol alone, so that no path is taken for an address of another
    // kind ("concat:", "http:" ...).
    if (!source->open("file:" + path)) return nullptr;
    return fromSource(std::move(source));
}

}  // namespace platform::media
