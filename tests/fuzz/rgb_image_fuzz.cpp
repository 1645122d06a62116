// The SGI image reader on any bytes: whatever the header and row tables say, it reads and
// writes only inside the file and its buffers, and an image it gives has width x height
// pixels of three bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "desktop/output/rgb_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = -1, height = -1;
    const std::vector<unsigned char> pixels =
        read_rgb_texture_bytes(std::vector<uint8_t>(data, data + size), &width, &height);
    if (!pixels.empty() && pixels.size() != size_t(width) * size_t(height) * 3) std::abort();
    return 0;
}
