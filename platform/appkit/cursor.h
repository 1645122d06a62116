#pragma once
// A mouse cursor: its picture and the point of the picture that clicks (from the
// picture's top left corner). Main thread only.
#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"

namespace platform {

struct Cursor {
    ImageRGBA image;
    Point hotSpot;
};

}  // namespace platform
