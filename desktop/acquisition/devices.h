#pragma once
// The nibble device's frame assembler (plain functions). Reader thread only.
#include <cstdint>

// Feeds one byte; 1 with the assembled 8-bit value and its channel (0..3) when a pair
// completed, else 0. A byte with bit 0x20 starts a frame; after a frame's four pairs the
// bytes give nothing until the next start.
int AssembleData(uint8_t b, int* value, int* channel);
// Back to "not synchronised" with channel values 0.
void resetNibbleAssembler();
