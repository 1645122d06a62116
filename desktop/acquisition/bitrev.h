#pragma once
// Byte bit reversal for the acquisition side's byte-packed sample formats (old 8-bit
// files, live web blocks, four-port and nibble devices). Any thread.
#include <atomic>

// v in 0..255: the byte with its 8 bits in reverse order (1 -> 128, 3 -> 192);
// any other v (a negative int passed in included) gives 0. The two are the same
// function: bitRevRev8MK is used when packing a sample into a byte, bitRev8MK when
// unpacking one.
unsigned bitRev8MK(unsigned v);
unsigned bitRevRev8MK(unsigned v);

// The 8-bit plain bit-reversal table, filled by the acquisition start-up
// (initbitrevAndFFT, from brevtbl(8, 0)); all zero before that. The four-port decoder
// reads it on the reader thread, hence atomic entries.
extern std::atomic<int> bitrev[256];
