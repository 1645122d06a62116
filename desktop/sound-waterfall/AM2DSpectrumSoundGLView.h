#pragma once
// The sound waterfall's shared view as far as the sound settings and the sound brain-state
// consumers reach it: the chosen entry of the FFT-size lists, the logarithmic-scale switch
// and the sound brain-state step. The drawing view itself builds on this. Main thread only,
// except the step.
#include "desktop/sound-input/globals.h"  // tlongESound, the entry chosen in the FFT-size lists

// The waterfall's logarithmic-scale switch (0 at start).
extern int SpectrumSoundLOGX;
// What the peak labels of the rows show: 1 note numbers, 2 note names, 3 frequencies in
// Hz, any other value nothing [0]. Main thread.
extern int NoteLabelX;

class AM2DSpectrumSoundGLView {
  public:
    static AM2DSpectrumSoundGLView& sharedAM2DSpectrumSoundGLView();

    // Keeps the index; 0..10 also become tlongESound.
    void setDemoNumber2(int index);
    void setSpectrumSoundLOGX(int value);
    // The sound brain-state step of table row 0 (L), 1 (R) or 4 (their coherence): one
    // history step of that source from bin 0 on the linear scale, then its counting; any
    // other row does nothing. Any thread.
    void waven3DBSSoundQC(int m);

    int demoNumber() const { return demoNumber_; }
    int getNoteLabelX() const { return NoteLabelX; }

  private:
    int demoNumber_ = 0;
};
