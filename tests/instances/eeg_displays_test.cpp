// The sound instance's EEG display differences: the composition graph steps the brain states
// of its rows while the switch panel is open too, its background colour reaches the next
// bar-graph window, and the 3D brain-state view reads no 3-D model.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/model_loader.h"
#include "desktop/graphs/AMGraphAppController.h"
#include "desktop/graphs/globals.h"
#include "desktop/switch-panel/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "tests/instances/edition_scope.h"

using instances::Build;

namespace {

// Which brain-state histories one step of a line-mode-0 graph moves, with the switch panel
// open: a marker put in row 0 of every history is in row 1 of those that moved.
std::vector<int> historiesMovedUnderThePanel(Build build) {
    EditionScope edition(build);
    AM3DSpectrum& model = AM3DSpectrum::sharedAM3DSpectrum();
    constexpr double kMarker = 7.25;
    {
        std::lock_guard lock(model.mutex());
        for (auto& h : model.histories) {
            h[0][0] = kMarker;
            h[1][0] = 0;
        }
        model.fieldsChanged();
    }
    AMGraphAppController graph(kCompositionGraphEEG);
    graph.LineMode = 0;
    graph.timerUpdate();
    std::vector<int> moved;
    std::lock_guard lock(model.mutex());
    for (int h = 0; h < 10; ++h)
        if (model.histories[static_cast<size_t>(h)][1][0] == kMarker) moved.push_back(h);
    return moved;
}

}  // namespace

TEST(InstanceEEGDisplays, LineModeZeroStepsItsRowsUnderTheSwitchPanel) {
    platform::RunLoop::bindMainThread();
    ShowWindowBSmixer = 1;
    ShowWindow3DWaterFallBS = 0;  // an open 3D window would step them in its redraw
    setPauseX = 0;
    // Rows 0, 1 and 4 (CH1, CH2 and their coherence) keep histories 0, 1 and 2.
    EXPECT_EQ(historiesMovedUnderThePanel(Build::xelosoundC), (std::vector<int>{0, 1, 2}));
    // The main build leaves them to the panel.
    EXPECT_TRUE(historiesMovedUnderThePanel(Build::xelo).empty());
    ShowWindowBSmixer = 0;
    AM3DSpectrum::sharedAM3DSpectrum().initPosition();
}

TEST(InstanceEEGDisplays, TheGraphsColourGoesToTheNextBarGraph) {
    platform::RunLoop::bindMainThread();
    const platform::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    bkColorB = blue;
    needUpdateColorB = 0;
    {
        EditionScope edition(Build::xelosoundC);
        AMGraphAppController graph(kCompositionGraphEEG);
        graph.setBackgroundColorWellA(red);
        EXPECT_EQ(bkColorB, red);
        EXPECT_EQ(needUpdateColorB, 1);
    }
    // The main build's graph keeps the colour to itself.
    bkColorB = blue;
    needUpdateColorB = 0;
    AMGraphAppController graph(kCompositionGraphEEG);
    graph.setBackgroundColorWellA(red);
    EXPECT_EQ(bkColorB, blue);
    EXPECT_EQ(needUpdateColorB, 1);
    EXPECT_EQ(graph.bkColorB2, red);
    bkColorB.reset();
    needUpdateColorB = 0;
}

TEST(InstanceEEGDisplays, The3DViewReadsNoModel) {
    platform::RunLoop::bindMainThread();
    EditionScope edition(Build::xelosoundC);
    AM3dsloader& loader = AM3dsloader::sharedAM3dsloader();
    const std::string before = loader._object_fn;  // a main-build view may have read it already
    platform::LogCapture log;
    AM3DSpectrumGLView view;
    view.initGL();
    EXPECT_EQ(loader._object_fn, before);
    EXPECT_EQ(log.text().find("AM3dsloder init"), std::string::npos);
    EXPECT_NE(log.text().find("initGL 3D"), std::string::npos);
}
