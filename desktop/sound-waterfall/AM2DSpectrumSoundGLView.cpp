#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"

#include "desktop/sound-input/sound_lists.h"
#include "desktop/sound-waterfall/AM2DSpectrumSound.h"
#include "platform/foundation/log.h"

int SpectrumSoundLOGX = 0;
int NoteLabelX = 0;

AM2DSpectrumSoundGLView& AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView() {
    static AM2DSpectrumSoundGLView view;
    return view;
}

void AM2DSpectrumSoundGLView::setDemoNumber2(int index) {
    demoNumber_ = index;
    if (soundlists::validFFTListIndex(index)) tlongESound = index;
    platform::logf("setDemoNumber %d\n", index);
    platform::logf("setDemoNumber2 tploop %d\n", index);
}

void AM2DSpectrumSoundGLView::setSpectrumSoundLOGX(int value) {
    SpectrumSoundLOGX = value;
    platform::logf("SpectrumSoundLOGX =%d  \n", value);
}

void AM2DSpectrumSoundGLView::waven3DBSSoundQC(int m) {
    // Selection 3, 4 or 7 with its shape one less; start bin 0, normal coherence, linear.
    int selection = 0;
    switch (m) {
        case 0: selection = 3; break;
        case 1: selection = 4; break;
        case 4: selection = 7; break;
        default: return;
    }
    AM2DSpectrumSound::sharedAM2DSpectrumSound().wavenZ(selection, selection - 1, 0, 0, 0);
}
