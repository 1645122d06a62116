// The sound instance's EEG display differences: the composition graph's background colour
// reaches the next bar-graph window, and the 3D brain-state view reads no 3-D model.
#include <gtest/gtest.h>

#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/display-kit/model_loader.h"
#include "desktop/graphs/AMGraphAppController.h"
#include "desktop/graphs/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "tests/instances/edition_scope.h"

using instances::Build;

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
