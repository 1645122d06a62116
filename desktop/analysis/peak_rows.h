#pragma once
// Row 0 of the peak histories that the spectrum steps write: PeakfftPowerFV and
// PeakfftPower (brain-state rings) for CH1..CH4, PeakfftPowerSound for the sound inputs.
struct PeakRowGroup {
    float value;
    float hz;
    int bin;  // replaced by the display band in 64-band mode
    int row;
    float value2;
};

// Channel c (0..3): row 0 of block c of PeakfftPowerFV, and of PeakfftPower too when
// alsoPeakfftPower. In 64-band mode (fftp512Band) the bin is the band of the frequency.
void writeChannelPeakRow(int c, const PeakRowGroup groups[3], bool alsoPeakfftPower);
// Sound input 0 (left) or 1 (right): row 0 of that block of PeakfftPowerSound; the bin
// is the band of the frequency while fftp512BandSound is set.
void writeSoundPeakRow(int input, const PeakRowGroup groups[3]);
// Tests: clears row 0 of the blocks the steps write.
void resetPeakRowsForTesting();
