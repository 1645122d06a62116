#pragma once
// libtiff reading and writing a file held in memory. Internal to platform/quartz.
#include <tiffio.h>

#include <cstdint>
#include <vector>

namespace platform {

struct TiffMemoryFile {
    std::vector<uint8_t> bytes;
    toff_t position = 0;
};

// A TIFF handle over the file ("r" or "w"); null when libtiff refuses it.
TIFF* openTiffInMemory(TiffMemoryFile& file, const char* mode);

}  // namespace platform
