#include "platform/quartz/drawing_export.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <tiffio.h>

#include "platform/quartz/image_decode.h"
#include "platform/quartz/tiff_memory.h"

#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

using MemoryFile = TiffMemoryFile;

tsize_t memRead(thandle_t h, tdata_t buf, tsize_t size) {
    auto* f = static_cast<MemoryFile*>(h);
    if (f->position >= f->bytes.size()) return 0;
    size_t n = std::min(static_cast<size_t>(size), f->bytes.size() - static_cast<size_t>(f->position));
    std::memcpy(buf, f->bytes.data() + f->position, n);
    f->position += n;
    return static_cast<tsize_t>(n);
}

tsize_t memWrite(thandle_t h, tdata_t buf, tsize_t size) {
    auto* f = static_cast<MemoryFile*>(h);
    size_t end = static_cast<size_t>(f->position) + static_cast<size_t>(size);
    if (end > f->bytes.size()) f->bytes.resize(end);
    std::memcpy(f->bytes.data() + f->position, buf, static_cast<size_t>(size));
    f->position = end;
    return size;
}

toff_t memSeek(thandle_t h, toff_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    toff_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? f->bytes.size() : 0;
    f->position = base + offset;
    return f->position;
}

int memClose(thandle_t) { return 0; }
toff_t memSize(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
int memMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void memUnmap(thandle_t, tdata_t, toff_t) {}

}  // namespace

TIFF* openTiffInMemory(TiffMemoryFile& file, const char* mode) {
    return TIFFClientOpen("drawing", mode, &file, memRead, memWrite, memSeek, memClose, memSize, memMap,
                          memUnmap);
}

Data pdfOfPage(double width, double height, const std::function<void(void*)>& paint) {
    std::vector<uint8_t> out;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendToVector, &out, width, height);
    cairo_t* cr = cairo_create(surface);
    if (paint) paint(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return Data(std::move(out));
}

std::optional<Data> tiffOfImage(int width, int height, std::span<const uint8_t> rgba) {
    if (width <= 0 || height <= 0) return std::nullopt;
    size_t rowBytes = static_cast<size_t>(width) * 4;
    if (rgba.size() < rowBytes * static_cast<size_t>(height)) return std::nullopt;
    MemoryFile file;
    TIFF* tif = openTiffInMemory(file, "w");
    if (!tif) return std::nullopt;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    bool ok = true;
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < height && ok; ++y) {
        std::memcpy(row.data(), rgba.data() + rowBytes * static_cast<size_t>(y), rowBytes);
        ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) >= 0;
    }
    TIFFClose(tif);
    if (!ok) return std::nullopt;
    return Data(std::move(file.bytes));
}

std::optional<DecodedImage> decodeTiff(const Data& tiff) {
    auto image = decodeImage(tiff.span());
    if (!image) return std::nullopt;
    return DecodedImage{image->width, image->height, std::move(image->pixels)};
}

}  // namespace platform
