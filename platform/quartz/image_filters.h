#pragma once
// Image operations in the manner of the system's image filters, on straight RGBA images
// (top row first): a height field lofted from a mask, a twirl about a point and a material
// shaded from a height field through a shading image. Points are in the image's own
// coordinates with the origin at the bottom left, as the views that use them draw. Any thread.
#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"

namespace platform {

// Grey heights 0..1 (opaque): 0 outside the mask (pixels whose luminance times alpha is below
// a half), rising over `radius` pixels from the mask's edge with a rounded shoulder and
// level beyond. A radius of 0 or less gives 1 everywhere inside.
ImageRGBA heightFieldFromMask(const ImageRGBA& mask, double radius);

// Each pixel within `radius` of `center` taken from the source turned about the centre by
// `angle` radians times (1 - distance / radius) squared; pixels outside stay. A radius of 0
// or less leaves the image as it is.
ImageRGBA twirlDistortion(const ImageRGBA& image, Point center, double radius, double angle);

// The surface of a height field (its red channel, 0..1) lit by a shading image: each pixel
// takes the shading image's colour where the surface normal points (the shading image's
// centre for a level surface, its rim for a steep one). `scale` is how steep a height step
// of one pixel stands (heights times scale / 16). Pixels of height 0 come out transparent.
ImageRGBA shadedMaterial(const ImageRGBA& heightField, const ImageRGBA& shading, double scale);

}  // namespace platform

namespace platform {

// Lanczos resampling (three lobes) by `scale`, the width further by `aspectRatio`: the result
// is floor(width × scale × aspectRatio) × floor(height × scale) pixels, at least 1 × 1 for
// an image that is not empty. Colours are filtered premultiplied, so transparent pixels
// leave no dark fringe. A scale of 0 or less (or not a number) gives an empty image.
ImageRGBA lanczosScale(const ImageRGBA& image, double scale, double aspectRatio = 1.0);

// A Gaussian blur of all four components (premultiplied) with a standard deviation of
// `radius` / 2, as the system's shadows and masks blur; the image keeps its size, what
// lies outside counts as transparent. A radius of 0 or less gives the image back.
ImageRGBA gaussianBlur(const ImageRGBA& image, double radius);

// Sharpening: each colour moves away from a Gaussian blur of `radius` by `intensity` times
// the difference; alpha stays. A radius or intensity of 0 gives the image back.
ImageRGBA unsharpMask(const ImageRGBA& image, double radius, double intensity);

}  // namespace platform
