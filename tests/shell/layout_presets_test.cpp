// Screen layout presets: the frames and order the five window kinds see, the extra steps'
// scripts in order, quiet failures.
#include <string>
#include <vector>

#include "desktop/document/window_state.h"
#include "desktop/graphs/globals.h"
#include "desktop/preferences/globals.h"
#include "desktop/shell/globals.h"
#include "desktop/spectrum2d/AM2DSpectrumAppController.h"
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "tests/shell/command_fixture.h"

namespace {

struct Opened {
    std::string interface;
    WindowFrame frame;
};

WindowFrame frameOf(const platform::Rect& r) {
    return {static_cast<float>(r.origin.x), static_cast<float>(r.origin.y), static_cast<float>(r.size.width),
            static_cast<float>(r.size.height)};
}

std::string activate(char instance) {
    return std::string("tell application  \"Xelosound") + instance + "\"\nactivate\nend tell";
}

class LayoutPresets : public CommandTest {
  protected:
    std::vector<Opened> opened;

    void SetUp() override {
        CommandTest::SetUp();
        // Each builder takes the frame waiting for its kind, as the window does when it wakes.
        add("Preferences", [] { return setWframeCotrolPreferenceX = 0, AMpreferenceX; });
        add("AMRawwaveGraph", [] { return setWframeCotrol = 0, frameOf(AMRawwaveGraphX); });
        add("AM2DBarGraph", [] { return setWframeCotrol2DBar = 0, frameOf(AM2DBarGraphX); });
        add("AM2DSpectrum", [] { return setWframeCotrol2D = 0, AM2DSpectrumX; });
        add("AM3DSpectrum", [] { return setWframeCotrol3D = 0, AM3DSpectrumX; });
        platform::InterfaceRegistry::shared().add("AMGraphBMainMenu", [this] {
            opened.push_back({"AMGraphBMainMenu", {}});
        });
        closeAllWindowX = 0;
    }
    void TearDown() override {
        for (const char* name : {"Preferences", "AMRawwaveGraph", "AM2DBarGraph", "AM2DSpectrum",
                                 "AM3DSpectrum", "AMGraphBMainMenu"})
            platform::InterfaceRegistry::shared().remove(name);
        closeAllWindowX = 0;
        QCgraphWithText = 0;
        CommandTest::TearDown();
    }
    template <class Take>
    void add(const std::string& name, Take take) {
        platform::InterfaceRegistry::shared().add(name, [this, name, take] {
            opened.push_back({name, take()});
        });
    }
};

}  // namespace

TEST_F(LayoutPresets, EveryPresetOpensTheFiveWindowsInItsOrderAtItsFrames) {
    for (const LayoutPreset& p : AMAppController::layoutPresets()) {
        SCOPED_TRACE(p.name);
        opened.clear();
        ASSERT_TRUE(menu->showLayout(p.name));
        ASSERT_GE(opened.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(opened[i].interface, AMAppController::layoutInterface(p.order[i]));
            EXPECT_EQ(opened[i].frame, p.frames[static_cast<size_t>(p.order[i])]) << opened[i].interface;
        }
    }
    // The table against the literal frames of two presets.
    opened.clear();
    menu->showAll1600(nullptr);
    const std::vector<std::string> order = {"Preferences", "AM2DSpectrum", "AM3DSpectrum", "AMRawwaveGraph",
                                            "AM2DBarGraph"};
    const std::vector<WindowFrame> frames = {
        {0, 0, 550, 143}, {0, 145, 550, 381}, {550, 0, 698, 526}, {0, 526, 640, 300}, {640, 526, 608, 300}};
    ASSERT_EQ(opened.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(opened[i].interface, order[i]);
        EXPECT_EQ(opened[i].frame, frames[i]) << order[i];
    }
    opened.clear();
    menu->showAll1900B(nullptr);
    EXPECT_EQ(opened.at(0).frame, (WindowFrame{0, -116, 790, 143}));
    EXPECT_EQ(opened.at(4).frame, (WindowFrame{792, -116, 1007, 702}));

    // 1680 and 1920 stack the same column.
    opened.clear();
    menu->showAllBrain1680(nullptr);
    const std::vector<Opened> at1680 = opened;
    opened.clear();
    menu->showAllBrain1920(nullptr);
    ASSERT_EQ(opened.size(), at1680.size());
    for (size_t i = 0; i < opened.size(); ++i) EXPECT_EQ(opened[i].frame, at1680[i].frame);
    EXPECT_EQ(opened.at(1).frame, (WindowFrame{0, 900, 635, 200}));
    EXPECT_FALSE(menu->showLayout("showAll800"));
}

TEST_F(LayoutPresets, ExtraStepsRunTheirScriptsInOrder) {
    struct Case {
        const char* preset;
        std::vector<std::string> scripts;
        bool composition;
    };
    const Case cases[] = {
        {"showAllBrain1Sound2560", {activate('A'), activate('B'), activate('C')}, false},
        {"showAllBrain1Sound1680", {activate('A')}, false},
        // The 1680 and 1920 sound presets with a composition graph bring their instances, as
        // their plain twins do, not the program itself.
        {"showAllBrain1SoundQC1680", {activate('A')}, true},
        {"showAllBrain1SoundQC1920", {activate('A'), activate('B')}, true},
        {"showAllBrain1SoundQC1920B", {activate('A'), activate('B')}, true},
        {"showAllBrainQC2560", {}, true},
        {"showAll1280", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        scripts->clear();
        opened.clear();
        QCgraphWithText = 0;
        menu->showLayout(c.preset);
        EXPECT_EQ(scripts->texts(), c.scripts);
        const bool graph = opened.size() == 6 && opened.back().interface == "AMGraphBMainMenu";
        EXPECT_EQ(graph, c.composition);
        if (c.composition) {
            EXPECT_EQ(QCgraphWithText, 4);
        }
    }
    // 1920 B activates before the graph, the others after it.
    opened.clear();
    scripts->clear();
    menu->showAllBrain1SoundQC1920B(nullptr);
    EXPECT_EQ(opened.back().interface, "AMGraphBMainMenu");
}

TEST_F(LayoutPresets, FailuresAreQuietExceptTheCompositionGraph) {
    platform::InterfaceRegistry::shared().remove("AM3DSpectrum");
    platform::InterfaceRegistry::shared().remove("AMGraphBMainMenu");
    setWframeCotrol3D = 0;
    platform::LogCapture log;
    menu->showAllBrain1SoundQC2560(nullptr);
    EXPECT_EQ(opened.size(), 4u);
    EXPECT_EQ(log.text().find("Failed to load AM3DSpectrum.nib"), std::string::npos);
    // The frame waits for the next 3D window.
    EXPECT_EQ(setWframeCotrol3D, 1);
    EXPECT_EQ(AM3DSpectrumX, (WindowFrame{0, 0, 635, 450}));
    // No graph: the failure is told and the instances stay where they are.
    EXPECT_NE(log.text().find("Failed to load AMGraphBMainMenu.nib"), std::string::npos);
    EXPECT_EQ(scripts->count(), 0u);
    setWframeCotrol3D = 0;
}

TEST_F(LayoutPresets, SoundPresetsCloseEverythingTheOthersTheAnalysisWindows) {
    QCgraphWithText = 3;
    menu->showAllBrain1920(nullptr);
    EXPECT_EQ(closeAllWindowX, 0);
    EXPECT_EQ(QCgraphWithText, 3);
    menu->showAllBrain1Sound1920(nullptr);
    EXPECT_EQ(closeAllWindowX, 1);
    EXPECT_EQ(QCgraphWithText, 0);
}
