// The 3D view's brain-state entries: the process-wide view object, the brain-state
// analysis entry every output calls just before it reads the count tables, and the paced
// entry of the view's own selection. The rest of the view is in desktop/spectrum3d.
#include "desktop/brainstate/AM3DSpectrumGLView.h"

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/globals.h"

AM3DSpectrumGLView& AM3DSpectrumGLView::sharedAM3DSpectrumGLView() {
    static AM3DSpectrumGLView* view = new AM3DSpectrumGLView;  // never shown, kept for the process
    return *view;
}

void AM3DSpectrumGLView::waven3DBSQC(int n) {
    // While a 3D window is open its redraw steps the sources it shows.
    if (ShowWindow3DWaterFallBS.load() != 0 || setPauseX.load() != 0) return;
    if (n < 0 || n > 9) return;
    AM3DSpectrum::sharedAM3DSpectrum().getposition(oneBrainwave, towBrainwave, n + 2, StartFrequencyXX, 1);
}

AM3DSpectrum& AM3DSpectrumGLView::model() const {
    return model_ ? *model_ : AM3DSpectrum::sharedAM3DSpectrum();
}

void AM3DSpectrumGLView::waven3DBS() {
    AM3DSpectrum& model = this->model();
    if (setRecX.load() != 0) {
        const int now = ploop.load();
        if (now - tploopBB.load() < tploop.load()) return;
        if (openPort.load() != 0 && setPauseX.load() == 0)
            model.getposition(oneBrainwave, towBrainwave, shapeChange, StartFrequencyXX, 1);
        tploopBB = now;
    } else if (setPauseX.load() == 0) {
        model.getposition(oneBrainwave, towBrainwave, shapeChange, StartFrequencyXX, 1);
    }
}
