#pragma once
// Pictures the picture and sprite tests read, written at run time into a folder of their
// own: PNG, JPEG and TIFF files of a known pattern.
#include <filesystem>
#include <string>

#include "platform/appkit/image.h"

// A picture whose pixel (x, y) is (x, y, 128, 255) with both taken modulo 256, so every
// pixel tells where it came from; the bottom-right pixel is pure white.
platform::ImageRGBA patternImage(int width, int height);
// Writes the pattern as "NAME" in the pictures folder; the kind comes from the extension
// (.png, .jpg, .tif). Returns the absolute path.
std::string writePicture(const std::string& name, int width, int height);
std::filesystem::path picturesFolder();
