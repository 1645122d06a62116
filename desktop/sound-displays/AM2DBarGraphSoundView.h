#pragma once
// The sound bar-graph view: the spectra of the sound inputs L and R (and, in two modes the
// popup does not offer, the EEG channels' spectra) as one bar per bin along the sound bar
// ramp, with the peak-hold marks the EEG bar graph shares, a grid and the cursor, in ten
// layouts. Every draw of a window's view runs both sound analysis steps and publishes the
// first peak of each input. The class-wide instance never shows: the launch sets the
// per-number backgrounds through it, documents read and write them, and the round sound
// window draws its bars through it. Main thread only.
#include "desktop/graphs/AM2DBarGraphView.h"

class AM2DBarGraphSoundView : public GraphView {
  public:
    static AM2DBarGraphSoundView& sharedAM2DBarGraphSoundView();
    explicit AM2DBarGraphSoundView(platform::Rect frame = {});

    // Launch: no sound bar window counted open, every number's default background.
    void initDisplay();

    void setDBarH(float value);
    void setDBarW(float value);
    void setDBarV(float value);
    void setDBarF(float value);
    void setSlideH(float value) override { setDBarH(value); }
    void setSlideW(float value) override { setDBarW(value); }
    void setSlideV(float value) override { setDBarV(value); }
    void setSlideF(float value) override { setDBarF(value); }

    void drawRect(platform::Canvas2D& context, platform::Rect dirty) override;

#define XELO_SOUND_BAR_METHOD(name)                                                                       \
    void name(platform::Canvas2D& context, platform::Rect rectX, int LineX, float SlideHX, float SlideWX, \
              float SlideVX, float SlideFX, const OptColor& CursorC, char CursorON) const
    XELO_SOUND_BAR_METHOD(draw2DBar1LR);
    XELO_SOUND_BAR_METHOD(draw2DBarMirror1LR);
    XELO_SOUND_BAR_METHOD(draw2DBar2LR);
    XELO_SOUND_BAR_METHOD(draw2DBarMirror2LR);
    XELO_SOUND_BAR_METHOD(draw2DBar1);
    XELO_SOUND_BAR_METHOD(draw2DBar2);
    XELO_SOUND_BAR_METHOD(draw2DBar3);
    XELO_SOUND_BAR_METHOD(draw2DBar4);
    XELO_SOUND_BAR_METHOD(draw2DBarSoundAll);
    XELO_SOUND_BAR_METHOD(draw2DBar3MirrorALL);
#undef XELO_SOUND_BAR_METHOD

    float DBarH = 0.7f;
    float DBarW = 0.98f;
    float DBarV = 0.0f;
    float DBarF = 0.0f;
};

// Bars of sound display mode 0..9; false for another mode (nothing drawn).
bool draw2DBarSoundMode(int mode, platform::Canvas2D& context, platform::Rect rectX, int LineX, float SlideHX,
                        float SlideWX, float SlideVX, float SlideFX,
                        const std::optional<platform::Color>& CursorC, char CursorON);
// The grid in the sound grid colour GridColorSoundX.
void draw2DBarSoundGrid(platform::Canvas2D& context, float x, float y, float width, float height,
                        int divisions, int show);
