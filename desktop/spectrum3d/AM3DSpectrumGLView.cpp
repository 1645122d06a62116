#include "desktop/spectrum3d/AM3DSpectrumGLView.h"

#include "desktop/brainstate/AM3DSpectrum.h"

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
