#pragma once
// Grabs onto the general pasteboard: what the shell's capture commands and the image
// auto-save share. Main thread only.
#include <optional>

#include "platform/appkit/image.h"
#include "platform/capture/screen_capture.h"

// Captures and, unless the user cancelled, puts the image on the general pasteboard as
// TIFF. Returns whether something was put there.
bool grabToPasteboard(platform::capture::CaptureKind kind, bool silent);
// The image on the general pasteboard (TIFF, else PNG), if any.
std::optional<platform::ImageRGBA> imageFromPasteboard();
// The part of an image of the whole screen inside a rectangle given in screen
// coordinates with the origin at the bottom left (x, y, width, height), clipped to the
// image; none when nothing of the rectangle lies on it.
std::optional<platform::ImageRGBA> cropToScreenRect(const platform::ImageRGBA& image, const float rect[4]);
