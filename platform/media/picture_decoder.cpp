// Camera pictures to RGBA: raw layouts go straight to the scaler, JPEG through FFmpeg's
// Motion-JPEG decoder first. The scaler is made again only when the source layout changes.
#include "platform/media/picture_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace platform::media {

int scalingFilterOf(uint32_t quality) {
    if (quality < kCodecLowQuality) return SWS_POINT;
    if (quality < kCodecNormalQuality) return SWS_FAST_BILINEAR;
    if (quality < kCodecHighQuality) return SWS_BILINEAR;
    if (quality < kCodecMaxQuality) return SWS_BICUBIC;
    return SWS_LANCZOS;
}

struct PictureDecoder::State {
    PictureFormat format = PictureFormat::UYVY;
    int width = 0, height = 0, outWidth = 0, outHeight = 0;
    int filter = SWS_BILINEAR;
    AVCodecContext* jpeg = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    AVPixelFormat swsFrom = AV_PIX_FMT_NONE;
    int swsWidth = 0, swsHeight = 0;
    ~State() {
        sws_freeContext(sws);
        avcodec_free_context(&jpeg);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
};

PictureDecoder::~PictureDecoder() = default;

std::unique_ptr<PictureDecoder> PictureDecoder::create(PictureFormat format, int width, int height,
                                                       uint32_t quality, int outWidth, int outHeight) {
    if (width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<PictureDecoder> d(new PictureDecoder);
    d->state_ = std::make_unique<State>();
    State& s = *d->state_;
    s.format = format;
    s.width = width;
    s.height = height;
    s.outWidth = outWidth > 0 ? outWidth : width;
    s.outHeight = outHeight > 0 ? outHeight : height;
    s.filter = scalingFilterOf(quality);
    if (format == PictureFormat::JPEG) {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
        if (!codec) return nullptr;
        s.jpeg = avcodec_alloc_context3(codec);
        s.frame = av_frame_alloc();
        s.packet = av_packet_alloc();
        if (!s.jpeg || !s.frame || !s.packet || avcodec_open2(s.jpeg, codec, nullptr) < 0) return nullptr;
    }
    return d;
}

int PictureDecoder::scalingFilter() const { return state_->filter; }

bool PictureDecoder::decode(const uint8_t* bytes, size_t size, ImageRGBA& out) {
    State& s = *state_;
    if (!bytes || size == 0) return false;
    const uint8_t* src[4] = {};
    int stride[4] = {};
    AVPixelFormat from = AV_PIX_FMT_NONE;
    int w = s.width, h = s.height;
    switch (s.format) {
        case PictureFormat::RGBA: from = AV_PIX_FMT_RGBA; break;
        case PictureFormat::UYVY: from = AV_PIX_FMT_UYVY422; break;
        case PictureFormat::YUYV: from = AV_PIX_FMT_YUYV422; break;
        case PictureFormat::JPEG: break;
    }
    if (s.format == PictureFormat::JPEG) {
        s.packet->data = const_cast<uint8_t*>(bytes);
        s.packet->size = static_cast<int>(size);
        const bool ok = avcodec_send_packet(s.jpeg, s.packet) >= 0 && avcodec_receive_frame(s.jpeg, s.frame) >= 0;
        s.packet->data = nullptr;
        s.packet->size = 0;
        if (!ok) return false;
        from = static_cast<AVPixelFormat>(s.frame->format);
        w = s.frame->width;
        h = s.frame->height;
        for (int i = 0; i < 4; ++i) {
            src[i] = s.frame->data[i];
            stride[i] = s.frame->linesize[i];
        }
    } else {
        if (size != pictureBytes(s.format, w, h)) return false;
        src[0] = bytes;
        stride[0] = static_cast<int>(size / static_cast<size_t>(h));
    }
    if (!s.sws || s.swsFrom != from || s.swsWidth != w || s.swsHeight != h) {
        sws_freeContext(s.sws);
        s.sws = sws_getContext(w, h, from, s.outWidth, s.outHeight, AV_PIX_FMT_RGBA, s.filter, nullptr, nullptr,
                               nullptr);
        s.swsFrom = from;
        s.swsWidth = w;
        s.swsHeight = h;
        if (!s.sws) return false;
    }
    if (out.width != s.outWidth || out.height != s.outHeight) out.resize(s.outWidth, s.outHeight);
    uint8_t* dst[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {s.outWidth * 4, 0, 0, 0};
    sws_scale(s.sws, src, stride, 0, h, dst, dstStride);
    ++decoded_;
    return true;
}

}  // namespace platform::media
