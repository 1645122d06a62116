// The process-wide 3D view object: its selection setters, the brain-state analysis entry
// every output calls just before it reads the count tables, and the paced entry of the
// view's own selection.
#include "desktop/brainstate/AM3DSpectrumGLView.h"

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/globals.h"

AM3DSpectrumGLView& AM3DSpectrumGLView::sharedAM3DSpectrumGLView() {
    static AM3DSpectrumGLView view;
    return view;
}

void AM3DSpectrumGLView::setDemoNumber(int n) {
    if (n == 0) {
        oneBrainwave = 1, towBrainwave = 0, shapeChange = 0;
    } else if (n == 1) {
        oneBrainwave = 1, towBrainwave = 0, shapeChange = 1;
    } else if (n >= 2 && n <= 11) {
        oneBrainwave = 0, towBrainwave = 0, shapeChange = n;
    } else if (n == 12) {
        oneBrainwave = 0, towBrainwave = 0, shapeChange = 0;
    } else if (n == 13) {
        oneBrainwave = 0, towBrainwave = 1, shapeChange = 0;
    }
    AM3DSpectrum::sharedAM3DSpectrum().initPosition();
}

void AM3DSpectrumGLView::setViewX(int x) {
    if (x == 0) {
        oneBrainwave = 1, towBrainwave = 0, shapeChange = 0;
    } else if (x == 1) {
        oneBrainwave = 1, towBrainwave = 0, shapeChange = 1;
    } else if (x == 2) {
        oneBrainwave = 0, towBrainwave = 0, shapeChange = 0;
    } else if (x == 3) {
        oneBrainwave = 0, towBrainwave = 1, shapeChange = 0;
    } else if (x >= 4 && x <= 11) {
        oneBrainwave = 0, towBrainwave = 0, shapeChange = x - 2;
    }
}

void AM3DSpectrumGLView::waven3DBSQC(int n) {
    // While a 3D window is open its redraw steps the sources it shows.
    if (ShowWindow3DWaterFallBS.load() != 0 || setPauseX.load() != 0) return;
    if (n < 0 || n > 9) return;
    AM3DSpectrum::sharedAM3DSpectrum().getposition(oneBrainwave, towBrainwave, n + 2, StartFrequencyXX, 1);
}

void AM3DSpectrumGLView::waven3DBS() {
    AM3DSpectrum& model = AM3DSpectrum::sharedAM3DSpectrum();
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
