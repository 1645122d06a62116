#pragma once
// A reader of SGI image files ("rgb"): one byte per channel, verbatim or run-length
// encoded rows, three or four channels turned into packed 8-bit RGB. The motion status
// scene textures its floor with one.
//
// The whole file is read first and every row is taken from inside it, so a malformed
// file (zero or huge sizes, row tables pointing outside the file, a run-length row longer
// than the row buffer or decoding past its width) gives no image rather than a read or
// write out of bounds. Any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The open image: the header fields, the file's bytes, the row buffer and, for
// run-length files, the row tables in host order.
struct ImageRec {
    unsigned short imagic = 0, type = 0, dim = 0, xsize = 0, ysize = 0, zsize = 0;
    std::vector<uint8_t> file;
    std::vector<uint8_t> tmp;        // 256 x xsize bytes: a packed row
    std::vector<uint32_t> rowStart;  // file offset of row r (run-length files)
    std::vector<uint32_t> rowSize;   // byte count of row r (run-length files)
    size_t rleEnd = 0;               // just past the tables

    bool runLength() const { return (type & 0xFF00) == 0x0100; }
};

// Images larger than this many pixels are refused.
inline constexpr size_t kMaxImagePixels = size_t(4096) * 4096;

// Opens a file; none when it cannot be read or its header and tables do not fit it.
std::unique_ptr<ImageRec> ImageOpen(const char* fileName);
// The same over bytes already read.
std::unique_ptr<ImageRec> ImageOpenBytes(std::vector<uint8_t> bytes);
// Fills buf with the xsize samples of line y, channel z. False when the row is not
// inside the file or does not decode to at most xsize samples (buf then holds zeros).
bool ImageGetRow(ImageRec& image, unsigned char* buf, int y, int z);
void ImageClose(std::unique_ptr<ImageRec> image);

// Interleaves n samples of three channel rows into RGB triples.
void rgbtorgb(const unsigned char* r, const unsigned char* g, const unsigned char* b, unsigned char* l,
              int n);
// Big-endian 16- and 32-bit values to host order, in place.
void ConvertShort(unsigned short* array, size_t length);
void ConvertUint(uint32_t* array, size_t length);

// The packed RGB pixels of a three- or four-channel image, lines in file order; empty
// for none. Width and height are stored once the header is read, also when the result
// is none.
std::vector<unsigned char> read_rgb_texture(const char* name, int* width, int* height);
std::vector<unsigned char> read_rgb_texture_bytes(std::vector<uint8_t> bytes, int* width, int* height);
