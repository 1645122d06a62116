#include "flight-scene/libraries/Vimbel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/foundation/four_char_code.h"
#include "platform/foundation/input_files.h"
#include "platform/foundation/log.h"

unsigned char* imageBuffre0 = nullptr;
unsigned char* imageBuffre1 = nullptr;
flight::ResourceHandle DataFromRes2000, DataFromRes2001, DataFromRes2002, DataFromRes2003, DataFromRes2004;
flight::ResourceHandle DataFromRes3000, DataFromRes3001, DataFromRes3002, DataFromRes3003, DataFromRes3004;
int firsttimeForInit = 1;
int SCmaxH, SCmaxV;
int testInC1 = 0, testInC2 = 0, testInCleng1 = 0, testInCleng2 = 0;

namespace {

constexpr uint32_t kData = platform::fourCharCode("DATA");

// One kind of image: its name, side, the file copy it keeps and its five resources.
struct Kind {
    const char* name;
    size_t prefix;
    int side;
    unsigned char** fileCopy;
    int firstId;
    flight::ResourceHandle* handles[5];
};

const Kind kTerrain = {"roswellCrop", 11, 256, &imageBuffre1, 3000,
                       {&DataFromRes3000, &DataFromRes3001, &DataFromRes3002, &DataFromRes3003, &DataFromRes3004}};
const Kind kClouds = {"cydniaClouds", 12, 128, &imageBuffre0, 2000,
                      {&DataFromRes2000, &DataFromRes2001, &DataFromRes2002, &DataFromRes2003, &DataFromRes2004}};

const Kind* kindOf(const char* name) {
    for (const Kind* k : {&kTerrain, &kClouds})
        if (std::strncmp(name, k->name, k->prefix) == 0) return k;
    return nullptr;
}

unsigned char* fromFile(const Kind& k, std::FILE* file) {
    const size_t size = static_cast<size_t>(k.side) * k.side;
    // Zeroed, so a short file leaves zeros rather than whatever the memory held.
    auto* image = static_cast<unsigned char*>(std::calloc(size, 1));
    auto* copy = static_cast<unsigned char*>(std::calloc(size, 1));
    if (!image || !copy) {
        std::free(image);
        std::free(copy);
        std::fclose(file);
        return nullptr;
    }
    const size_t got = std::fread(image, 1, size, file);
    (void)got;  // a short file is read as far as it goes
    std::fclose(file);
    std::memcpy(copy, image, size);
    std::free(*k.fileCopy);
    *k.fileCopy = copy;
    return image;
}

unsigned char* fromResources(const Kind& k) {
    const int n = glidewaveTextureN;
    const bool inRange = n >= 0 && n <= 4;
    // The shared flag as it always was, and besides it each kind's own need: a terrain read
    // after the first clouds read still fetches handles it never had.
    if (firsttimeForInit || (inRange && !*k.handles[n]))
        for (int i = 0; i < 5; ++i) *k.handles[i] = flight::GetResource(kData, k.firstId + i);
    const size_t size = static_cast<size_t>(k.side) * k.side;
    unsigned char* image = nullptr;
    if (!inRange) {
        image = static_cast<unsigned char*>(std::calloc(size, 1));
    } else if (flight::ResourceHandle h = *k.handles[n]) {
        image = static_cast<unsigned char*>(std::calloc(size, 1));
        const size_t have = static_cast<size_t>(std::max(0L, flight::GetHandleSize(h)));
        if (image && *h) std::memcpy(image, *h, std::min(size, have));
    }
    if (&k == &kClouds) firsttimeForInit = 0;
    return image;
}

}  // namespace

unsigned char* read_bwimage(const char* name, int* w, int* h) {
    if (!name) return nullptr;
    // Only a regular file counts as opened: a named pipe of that name would hold the
    // program in its open until some writer came, deaf to its quit and to signals.
    std::string why;
    std::FILE* file = platform::openRegularFileStream(name, &why);
    if (!file && errno != ENOENT) platform::NSLog("Glidewave: %s is not read: %s", name, why.c_str());
    const Kind* k = kindOf(name);
    if (!k) {
        if (file) std::fclose(file);
        return nullptr;
    }
    if (w) *w = k->side;
    if (h) *h = k->side;
    return file ? fromFile(*k, file) : fromResources(*k);
}
