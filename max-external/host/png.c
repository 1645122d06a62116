#include "png.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint32_t crcTable[256];

static void makeCrcTable(void) {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

static uint32_t crc(uint32_t c, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) c = crcTable[(c ^ p[i]) & 0xffu] ^ (c >> 8);
    return c;
}

static void put32(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

static int chunk(FILE* f, const char* type, const uint8_t* data, size_t n) {
    uint8_t head[8];
    put32(head, (uint32_t)n);
    memcpy(head + 4, type, 4);
    uint32_t c = crc(0xffffffffu, head + 4, 4);
    c = crc(c, data, n) ^ 0xffffffffu;
    uint8_t tail[4];
    put32(tail, c);
    return fwrite(head, 1, 8, f) == 8 && (n == 0 || fwrite(data, 1, n, f) == n) && fwrite(tail, 1, 4, f) == 4 ? 0
                                                                                                              : -1;
}

int writeGreyPng(const char* path, const uint8_t* pixels, int width, int height) {
    makeCrcTable();
    const size_t rowBytes = (size_t)width + 1; /* filter byte, then the row */
    const size_t raw = rowBytes * (size_t)height;
    const size_t blocks = raw / 65535 + 1;
    const size_t zlen = 2 + raw + blocks * 5 + 4;
    uint8_t* z = malloc(zlen);
    uint8_t* scan = malloc(raw);
    if (z == NULL || scan == NULL) {
        free(z);
        free(scan);
        return -1;
    }
    for (int y = 0; y < height; ++y) {
        scan[(size_t)y * rowBytes] = 0;
        memcpy(scan + (size_t)y * rowBytes + 1, pixels + (size_t)y * (size_t)width, (size_t)width);
    }
    size_t at = 0;
    z[at++] = 0x78;
    z[at++] = 0x01;
    uint32_t a = 1, b = 0;
    for (size_t done = 0, k = 0; k < blocks; ++k) {
        const size_t len = raw - done < 65535 ? raw - done : 65535;
        z[at++] = k + 1 == blocks ? 1 : 0;
        z[at++] = (uint8_t)len;
        z[at++] = (uint8_t)(len >> 8);
        z[at++] = (uint8_t)~len;
        z[at++] = (uint8_t)(~len >> 8);
        memcpy(z + at, scan + done, len);
        for (size_t i = 0; i < len; ++i) {
            a = (a + scan[done + i]) % 65521u;
            b = (b + a) % 65521u;
        }
        at += len;
        done += len;
    }
    put32(z + at, (b << 16) | a);
    at += 4;
    uint8_t ihdr[13];
    put32(ihdr, (uint32_t)width);
    put32(ihdr + 4, (uint32_t)height);
    ihdr[8] = 8; /* bit depth */
    ihdr[9] = 0; /* grey */
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    static const uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    FILE* f = fopen(path, "wb");
    int result = -1;
    if (f != NULL) {
        result = fwrite(signature, 1, 8, f) == 8 && chunk(f, "IHDR", ihdr, 13) == 0 && chunk(f, "IDAT", z, at) == 0 &&
                         chunk(f, "IEND", NULL, 0) == 0
                     ? 0
                     : -1;
        if (fclose(f) != 0) result = -1;
    }
    free(z);
    free(scan);
    return result;
}
