/* A grey-scale PNG writer of the test host (stored deflate blocks: no compression
 * library needed). */
#ifndef QUAR_HOST_PNG_H
#define QUAR_HOST_PNG_H

#include <stdint.h>

/* Writes width x height 8-bit grey pixels, row by row; 0 on success, -1 when the file
 * cannot be written. */
int writeGreyPng(const char* path, const uint8_t* pixels, int width, int height);

#endif
