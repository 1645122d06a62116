#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"

#include "platform/foundation/log.h"

int tlongESound = 0;
int SpectrumSoundLOGX = 0;

AM2DSpectrumSoundGLView& AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView() {
    static AM2DSpectrumSoundGLView view;
    return view;
}

void AM2DSpectrumSoundGLView::setDemoNumber2(int index) {
    demoNumber_ = index;
    if (index >= 0 && index <= 10) tlongESound = index;
    platform::logf("setDemoNumber %d\n", index);
    platform::logf("setDemoNumber2 tploop %d\n", index);
}

void AM2DSpectrumSoundGLView::setSpectrumSoundLOGX(int value) {
    SpectrumSoundLOGX = value;
    platform::logf("SpectrumSoundLOGX =%d  \n", value);
}
