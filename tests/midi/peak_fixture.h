#pragma once
// The brain-peak generator's tests over a MIDI fixture (`Base`: the main build's or a
// sound instance's): defaults loaded, destinations listed, unit gains, linear levels and
// empty peak records; ticks on the virtual clock.
#include "desktop/analysis/globals.h"
#include "tests/midi/midi_fixture.h"

inline SetMIDI& peak() { return SetMIDI::sharedSetMIDI(); }

inline void setPeak(PeakSlot* record, int k, float value, float hz) {
    record[k].value = value;
    record[k].hz = hz;
}

template <class Base>
class PeakFixture : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        preparePeak();
    }
    void preparePeak() {
        peak().setSetToDefault(2);
        peak().initPortStr();
        this->start();
        for (int ch = 0; ch < 4; ++ch) displayGainX[ch] = 1.0f;
        LOGpowerONed = 0;
        for (PeakSlot* r : {peakFFTA, peakFFTB, peakFFTD, peakFFTE})
            for (int k = 0; k < 3; ++k) setPeak(r, k, 0, 0);
    }
    void tick(double dt = 0.001) {
        this->clock->advance(dt);
        peak().timerUpdate();
    }
    // Set-up s on with its input, due at every tick.
    static void playInput(int s) {
        MIDIoutONX[s] = 1;
        ONInputX[s] = 1;
        tlongX[s] = 0.0;
    }
};
