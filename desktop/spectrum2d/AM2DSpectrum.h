#pragma once
// The 2D waterfall model. So far only what the transport and the analysis need of it:
// the shared instance, the reset at a rewind and the move of the 2D peak ring.

class AM2DSpectrum {
  public:
    // Any thread; made on first use.
    static AM2DSpectrum& sharedAM2DSpectrum();

    // Clears the 2D peak ring `PeakfftPower` and puts the display gains back to 1.0.
    // Main thread.
    void initPositionZ();

    // Moves rows 126..0 of `slot` of `PeakfftPower` one row down (row 127 dropped) and
    // renumbers word 3 of every row; row 0 stays. A slot outside 0..7 changes nothing.
    void movePeakfftPowerFV(int slot);
};
