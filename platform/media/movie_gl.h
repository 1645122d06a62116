#pragma once
// A movie picture as an OpenGL texture, in the current context.
#include "platform/media/movie.h"

namespace platform::media {

// Uploads the image into `texture` (made when 0) as an RGBA 2D texture with linear
// filtering and returns it; 0 for an empty image or without a current context.
unsigned uploadTexture(const Image& image, unsigned texture = 0);

}  // namespace platform::media
