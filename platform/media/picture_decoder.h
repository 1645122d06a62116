#pragma once
// Decoding camera pictures (the layouts of movie_writer.h: RGBA, UYVY, YUYV, JPEG) into
// RGBA images through FFmpeg, scaled to a chosen size by a filter picked from a quality.
// One decoder belongs to one thread at a time.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/appkit/image.h"
#include "platform/media/movie_writer.h"

namespace platform::media {

// Decoding accuracies (the movie toolbox's codec qualities) and the scaling filter each
// stands for: below 256 nearest pixel, below 512 fast bilinear, below 768 bilinear, below
// 1023 bicubic, above that Lanczos.
inline constexpr uint32_t kCodecLowQuality = 256;
inline constexpr uint32_t kCodecNormalQuality = 512;
inline constexpr uint32_t kCodecHighQuality = 768;
inline constexpr uint32_t kCodecMaxQuality = 1023;
// The FFmpeg scaling flag of a quality.
int scalingFilterOf(uint32_t quality);

class PictureDecoder {
  public:
    // Pictures of `format`, width x height, into images of outWidth x outHeight (0: the
    // picture's own size). Null when FFmpeg has no decoder for the layout.
    static std::unique_ptr<PictureDecoder> create(PictureFormat format, int width, int height, uint32_t quality,
                                                  int outWidth = 0, int outHeight = 0);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // False, `out` unchanged, when the bytes are no picture of the decoder's layout.
    bool decode(const uint8_t* bytes, size_t size, ImageRGBA& out);
    int scalingFilter() const;
    int decodedCount() const { return decoded_; }

    struct State;

  private:
    PictureDecoder() = default;
    std::unique_ptr<State> state_;
    int decoded_ = 0;
};

}  // namespace platform::media
