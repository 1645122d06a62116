#pragma once
// The sound raw-wave view: the newest analysis block of the sound inputs L and R (and, in
// modes the popup does not offer, the EEG raw-wave buffers) as traces in horizontal bands
// along the sound raw-wave ramp, over a background, a grid, the cursor, level and zero lines.
// It owns the scaled blocks and their peak-to-peak readouts, the per-number backgrounds and
// the per-number scales. The class-wide instance never shows: the launch sets the defaults
// through it, documents read and write the backgrounds, and the round sound window draws its
// L/R trace through it. Main thread only.
#include "desktop/graphs/AMRawwaveGraphView.h"

class AMRawwaveGraphSoundView : public GraphView {
  public:
    static AMRawwaveGraphSoundView& sharedAMRawwaveGraphSoundView();
    explicit AMRawwaveGraphSoundView(platform::Rect frame = {});

    // Launch: no sound raw-wave window counted open, every number's default background and
    // scales.
    void initDisplay();
    void releaseALL() { releaseColors(); }
    void setputNumber(int) {}

    // The scales of window number n; every redraw uses the pair set last.
    void setRawwaveH(float value, int n);
    void setRawwaveW(float value, int n);
    void setRawwaveV(float value, int n);
    void setRawwaveF(float value, int n);
    void setgrid(int on) override {
        gridONed = static_cast<char>(on);
        setNeedsDisplay();
    }
    void setgridSlider(float value) override {
        gridS = value;
        setNeedsDisplay();
    }
    void setSlideH(float value) override { setRawwaveH(value, setupN); }
    void setSlideW(float value) override { setRawwaveW(value, setupN); }
    void setSlideV(float value) override { setRawwaveV(value, setupN); }
    void setSlideF(float value) override { setRawwaveF(value, setupN); }

    void drawRect(platform::Canvas2D& context, platform::Rect dirty) override;

#define XELO_SOUND_TRACE_METHOD(name)                                                                     \
    void name(platform::Canvas2D& context, platform::Rect rectX, int LineX, float SlideHX, float SlideWX, \
              float SlideVX, float SlideFX, const OptColor& CursorC, char CursorON) const
    XELO_SOUND_TRACE_METHOD(drawRawwave1LR);
    XELO_SOUND_TRACE_METHOD(drawRawwave2LR);
    XELO_SOUND_TRACE_METHOD(drawRawwave1);
    XELO_SOUND_TRACE_METHOD(drawRawwave2);
    XELO_SOUND_TRACE_METHOD(drawRawwave3);
    XELO_SOUND_TRACE_METHOD(drawRawwave4);
    XELO_SOUND_TRACE_METHOD(drawRawwaveALL);
    XELO_SOUND_TRACE_METHOD(drawRawwave5);
    XELO_SOUND_TRACE_METHOD(drawRawwave7);
#undef XELO_SOUND_TRACE_METHOD

    float RawwaveV = 0.0f;  // level line, percent of a half band
    float RawwaveF = 0.0f;  // time cursor, percent of the width
    char gridONed = 1;
    float gridS = 20.0f;
};

// Scales the newest L and R block into datarawASound / datarawBSound when one is waiting and
// sets the peak-to-peak readouts (0 when none was). While play-through runs the block is
// taken (the input may hand over the next); while it is stopped it stays for the next call.
void getARawwaveSound();
// The same for R alone.
void getBRawwaveSound();
// Traces of sound display mode 0..8; false for another mode (nothing drawn).
bool drawRawwaveSoundMode(int mode, platform::Canvas2D& context, platform::Rect rectX, int LineX,
                          float SlideHX, float SlideWX, float SlideVX, float SlideFX,
                          const std::optional<platform::Color>& CursorC, char CursorON);
void drawRawWaveGridSound(platform::Canvas2D& context, float x, float y, float width, float height,
                          int divisions, int on);
