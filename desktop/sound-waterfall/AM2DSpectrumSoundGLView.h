#pragma once
// The sound waterfall's shared view as far as the sound settings reach it: the chosen entry
// of the FFT-size lists and the logarithmic-scale switch. The drawing view itself builds on
// this. Main thread only.

// Index 0..10 of the entry chosen in the sound FFT-size lists (0 at start).
extern int tlongESound;
// The waterfall's logarithmic-scale switch (0 at start).
extern int SpectrumSoundLOGX;

class AM2DSpectrumSoundGLView {
  public:
    static AM2DSpectrumSoundGLView& sharedAM2DSpectrumSoundGLView();

    // Keeps the index; 0..10 also become tlongESound.
    void setDemoNumber2(int index);
    void setSpectrumSoundLOGX(int value);

    int demoNumber() const { return demoNumber_; }

  private:
    int demoNumber_ = 0;
};
