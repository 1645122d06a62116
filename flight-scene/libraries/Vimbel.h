#pragma once
// The flight scene's grey images: the 256 x 256 terrain "roswellCrop" and the 128 x 128
// clouds "cydniaClouds", 8 bits a pixel, rows one after another, no header. Read from a
// raw file of that name in the current folder, else from the program's resources
// ('DATA' 3000..3004 for the terrain, 2000..2004 for the clouds; glidewaveTextureN picks
// one). Main thread only.
#include "flight-scene/libraries/resources.h"

// Copies of the last clouds (0) and terrain (1) image read from a file.
extern unsigned char* imageBuffre0;
extern unsigned char* imageBuffre1;
extern flight::ResourceHandle DataFromRes2000, DataFromRes2001, DataFromRes2002, DataFromRes2003, DataFromRes2004;
extern flight::ResourceHandle DataFromRes3000, DataFromRes3001, DataFromRes3002, DataFromRes3003, DataFromRes3004;
// Set until the first clouds read from the resources.
extern int firsttimeForInit;
// Kept for the renderer.
extern int SCmaxH, SCmaxV;
extern int testInC1, testInC2, testInCleng1, testInCleng2;

// The renderer's choice of resource image, 0..4.
extern int glidewaveTextureN;

// A new image (free() it), its size written to *w and *h, for a name that begins with
// "roswellCrop" or "cydniaClouds"; null, with *w and *h untouched, for any other name and
// for a null one. Bytes that neither the file nor the resource supplies are zero.
unsigned char* read_bwimage(const char* name, int* w, int* h);
