// Brain states on the canvas: the inspector's mapping of rectangles to limits, its validity,
// numbering and commits; the drawing pass's hand-over and flash steps with recording
// stand-ins; the channel switch of a brain-note window with the real script runner.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/box_scripts.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/document/registry.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/Xelo4DrawWindowController.h"
#include "desktop/editor/Xelo4InspectorController.h"
#include "desktop/editor/editor_hooks.h"
#include "desktop/editor/editor_interfaces.h"
#include "desktop/editor/globals.h"
#include "desktop/editor/scripting_model.h"
#include "desktop/spectrum3d/globals.h"
#include "platform/appkit/pasteboard.h"
#include "platform/appkit/window.h"
#include "platform/quartz/canvas2d.h"
#include "platform/script/object_forms.h"
#include "platform/script/runner.h"
#include "tests/editor/canvas_fixture.h"
#include "tests/support/test_output.h"

namespace {

namespace fs = std::filesystem;

// A clean inspector state: defaults of the table, working record and tables cleared.
void resetBrainStates() {
    initbrainSWX();
    for (auto& record : brainSWX)
        for (int w = 0; w < bsw::PLX; ++w) record[w].setI(0);
    for (auto& record : brainSWXX)
        for (auto& word : record) word.setBits(0);
    for (auto& word : brainSWZ) word.setBits(0);
    std::fill(std::begin(BSCHXZ), std::end(BSCHXZ), 0);
    std::fill(std::begin(BSCHXY), std::end(BSCHXY), 0);
    BSCHXXX = -1;
    BrainSWCH = 0;
    TargetBrainCH = 0;
    numZ = 0;
    auto& inspector = Xelo4InspectorController::sharedInspectorController();
    inspector.AutoIncBSCHSW = 1;
    inspector.inspectingGraphicView = nullptr;
}

class BrainStates : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        resetBrainStates();
    }
    void TearDown() override {
        Xelo4InspectorController::sharedInspectorController().inspectingGraphicView = nullptr;
        CanvasTest::TearDown();
    }
    Xelo4InspectorController& inspector() { return Xelo4InspectorController::sharedInspectorController(); }
    static std::array<float, 8> slot(int record, int s) {
        return {brainSWX[record][bsw::FLX + s].f(),  brainSWX[record][bsw::FHX + s].f(),
                brainSWX[record][bsw::PLX + s].f(),  brainSWX[record][bsw::PHX + s].f(),
                brainSWX[record][bsw::FTLX + s].f(), brainSWX[record][bsw::TLX + s].f(),
                brainSWX[record][bsw::FTHX + s].f(), brainSWX[record][bsw::THX + s].f()};
    }
};

// ---- mapping -----------------------------------------------------------------------------------

TEST_F(BrainStates, MappingCases) {
    struct Case {
        const char* name;
        GraphicRect r;
        int record;
        float fl, fh, pl, ph, tl, th;
        bool valid;
    };
    const float keep = NAN;  // not checked
    const Case cases[] = {
        {"alpha box", {151, 78, 52, 177}, 0, 8.33f, 12.10f, 4.05f, 20, 0, 0, true},
        {"BS1 defaults", {40, 78, 19, 177}, 0, 0.29f, 1.667f, 4.05f, 20, 0, 0, true},
        {"half a hertz left of 36", {32, 100, 40, 50}, 0, 0, keep, keep, keep, keep, keep, false},
        {"further left", {20, 100, 40, 50}, 0, -0.01f, keep, keep, keep, keep, keep, false},
        {"just past 1000 Hz", {37, 100, 13804, 50}, 0, keep, 1000, keep, keep, keep, keep, true},
        {"far past 1000 Hz", {37, 100, 13900, 50}, 0, keep, 1000.01f, keep, keep, keep, keep, true},
        {"top within half a microvolt over 20", {100, 76, 20, 50}, 0, keep, keep, keep, 20, keep, keep, true},
        {"top further over 20", {100, 70, 20, 50}, 0, keep, keep, keep, 20.01f, keep, keep, true},
        {"pair above 10.5", {100, 180, 20, 50}, 4, keep, keep, keep, 10.01f, keep, keep, true},
        {"pair within half over 10", {100, 186, 20, 50}, 4, keep, keep, keep, 10, keep, keep, true},
        {"time area", {100, 400, 20, 100}, 0, keep, keep, -0.01f, -0.01f, 2.548f, 8.917f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inspector().setBrainSWrect(c.r, 5, c.record);
        auto near = [](float expected, float actual) {
            if (!std::isnan(expected)) {
                EXPECT_NEAR(actual, expected, 0.005f);
            }
        };
        near(c.fl, FL);
        near(c.fh, FH);
        near(c.pl, PL);
        near(c.ph, PH);
        near(c.tl, TL);
        near(c.th, TH);
        EXPECT_EQ(BSCHXZ[5], c.valid ? 1 : 0);
    }
    EXPECT_EQ(PH == 20.0f, false);  // the last case left other values
    inspector().setBrainSWrect({151, 78, 52, 177}, 5, 0);
    EXPECT_EQ(PH, 20.0f) << "0.09009009 x 222 is exactly 20";
}

TEST_F(BrainStates, NineValidRectanglesTakeBS1ToBS8AndTheNinthBS8) {
    for (int k = 0; k < 9; ++k) inspector().setBrainSWrect({40.0 + 20 * k, 100, 10, 100}, k, 2);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(BSCHXY[k], std::min(k, 7)) << k;
    // The ninth was committed last, over BS8.
    EXPECT_NEAR(slot(2, 7)[0], 0.072463766f * (200 - 36), 1e-4);
}

TEST_F(BrainStates, CommitsStoreOnlyTheCommittedSlotAndMarkIt) {
    // Action codes and another slot of record 1 that another working record must not overwrite.
    for (int k = 0; k < 8; ++k) brainSWX[1][bsw::BrainSWModeX + k].setI(100 + k);
    brainSWX[1][bsw::BrainSWdisplayMode + 5].setI(2);
    const auto otherSlot = slot(1, 6);
    for (auto& word : brainSWZ) word.setI(7);
    brainSWXX[1][bsw::BrainSWCMode + 3].setI(9);
    FL = 8, FH = 12, PL = 4, PH = 20, FTL = 1, TL = 2, FTH = 3, TH = 4;
    inspector().setSetBSX(3, 1);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(brainSWX[1][bsw::BrainSWModeX + k].i(), 100 + k) << "action code " << k;
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(brainSWX[1][bsw::BrainSWdisplayMode + k].i(), k == 3 ? 2 : (k == 5 ? 1 : 0));
    EXPECT_EQ(slot(1, 6), otherSlot);
    EXPECT_EQ(slot(1, 3), (std::array<float, 8>{8, 12, 4, 20, 1, 2, 3, 4}));
    EXPECT_EQ(brainSWX[1][bsw::BrainSWCMode + 3].i(), 9);
    EXPECT_EQ(brainSWX[1][bsw::TargetBrainCHX].i(), 1);
    EXPECT_EQ(brainSWX[1][bsw::BrainSWCHX].i(), 3);
    EXPECT_EQ(TargetBrainCH.load(), 1);
    // The working record now holds what is stored.
    for (int w = 0; w < bsw::RowWords; ++w) EXPECT_EQ(brainSWZ[w].bits(), brainSWX[1][w].bits()) << w;

    // The Set button: slot 7 of record 7 (its pop-ups), display marks untouched.
    inspector().setBrainSWCH(9);
    EXPECT_EQ(BrainSWCH, 7);
    inspector().setTargetBrainCH(7);
    for (int k = 0; k < 8; ++k) brainSWX[7][bsw::BrainSWModeX + k].setI(50 + k);
    FL = 3;
    inspector().setSetBS(0);
    EXPECT_EQ(slot(7, 7)[0], 3);
    EXPECT_EQ(brainSWX[7][bsw::BrainSWCHX].i(), 7);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(brainSWX[7][bsw::BrainSWModeX + k].i(), 50 + k);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(brainSWX[7][bsw::BrainSWdisplayMode + k].i(), 0);
    inspector().setTargetBrainCH(12);  // not a record
    EXPECT_EQ(TargetBrainCH.load(), 7);
}

TEST_F(BrainStates, ALoneRectangleIsCommittedWhenItAppearsAndWhenItMoves) {
    inspector().setBrainSWrect({151, 78, 52, 177}, 0, 0);
    EXPECT_NEAR(slot(0, 0)[0], 8.33f, 0.005f) << "the back-most one too";
    inspector().setBrainSWrect({105, 78, 45, 177}, 0, 0);
    EXPECT_NEAR(slot(0, 0)[0], 5.0f, 0.005f) << "moved";
    // Unchanged: nothing is written again (the analysis's edits stay).
    brainSWX[0][bsw::BrainSWdisplayMode].setI(1);
    inspector().setBrainSWrect({105, 78, 45, 177}, 0, 0);
    EXPECT_EQ(brainSWX[0][bsw::BrainSWdisplayMode].i(), 1);
    inspector().AutoIncBSCHSW = 0;
    inspector().setBrainSWrect({205, 78, 47, 177}, 0, 0);
    EXPECT_NEAR(slot(0, 0)[0], 5.0f, 0.005f) << "no automatic commit while it is off";
}

TEST_F(BrainStates, DisplayMapping) {
    auto f = inspector().setBrainSWrectA({151, 78, 52, 177}, 0, 0);
    EXPECT_NEAR(f.FL, 8.33f, 0.005f);
    EXPECT_NEAR(f.PH, 20, 0.005f);
    EXPECT_TRUE(f.limitsEnabled);
    EXPECT_FALSE(f.timeEnabled) << "time limits 0";
    f = inspector().setBrainSWrectA({151, 200, 52, 50}, 0, 4);
    EXPECT_NEAR(f.PL, 10 * 0.09009009f * 50, 0.01f) << "pair levels x10";
    EXPECT_TRUE(f.limitsEnabled);
    f = inspector().setBrainSWrectA({20, 100, 52, 50}, 0, 0);
    EXPECT_FALSE(f.limitsEnabled) << "left of 0 Hz";
    f = inspector().setBrainSWrectA({151, 100, 400, 50}, 0, 0);
    EXPECT_FALSE(f.limitsEnabled) << "above 30 Hz";
    f = inspector().setBrainSWrectA({100, 400, 40, 100}, 0, 0);
    EXPECT_TRUE(f.timeEnabled);
    EXPECT_NEAR(f.TL, 2.548f, 0.005f);
}

TEST_F(BrainStates, TypedLimitsMoveTheSelectedRectangleAsOneStep) {
    auto box = addRect(300, 100, 20, 20);
    canvas->selectGraphic(box);
    inspector().inspectingGraphicView = canvas.get();
    const long before = undo().changeCount();
    inspector().typedLimits(8.33f, 4.05f, 12.1f, 20);
    EXPECT_EQ(box->bounds(), (GraphicRect{150, 78, 52, 177}));
    EXPECT_EQ(undo().changeCount(), before + 1);
    EXPECT_EQ(undo().undoActionName(), "Set Bounds");
    TargetBrainCH = 4;  // pair levels are typed x10
    inspector().typedLimits(8.33f, 40.5f, 12.1f, 100);
    EXPECT_EQ(box->bounds().y, 189);
    inspector().typedTimeLimits(8.33f, 2, 12.1f, 6);
    EXPECT_EQ(box->bounds(), (GraphicRect{150, 445, 52, 63}));
    inspector().typedLimits(NAN, 1, 2, 3);
    EXPECT_EQ(box->bounds().y, 445) << "not a number: nothing moves";
}

// ---- drawing pass -----------------------------------------------------------------------------

class KeyCanvas : public Xelo4GraphicView {
  public:
    using Xelo4GraphicView::Xelo4GraphicView;
    bool flashesSelection() const override { return true; }
};

class DrawingPass : public BrainStates {
  protected:
    void SetUp() override {
        BrainStates::SetUp();
        canvas = std::make_unique<KeyCanvas>(platform::Rect{{0, 0}, {600, 600}});
        canvas->setDrawDocument(&document);
        canvas->setDemoNumber(1);
        saved_ = editorHooks();
        editorHooks().setONFlashBSdisplay = [this](int s, int r) {
            events.push_back("on " + std::to_string(s) + "/" + std::to_string(r));
        };
        editorHooks().setOffFlashBSdisplay = [this](int s, int r) {
            events.push_back("off " + std::to_string(s) + "/" + std::to_string(r));
        };
        // Three rectangles, the back-most first.
        for (double x : {340.0, 200.0, 100.0}) boxes.insert(boxes.begin(), addRect(x, 100, 20, 100));
        moveByX = 0;
        isMovingObject = 0;
    }
    void TearDown() override {
        editorHooks() = saved_;
        BrainStates::TearDown();
    }
    void pass() {
        platform::Canvas2D image(600, 600, platform::Origin::TopLeft);
        canvas->drawRect(image, {{0, 0}, {600, 600}});
    }
    std::vector<std::shared_ptr<Xelo4Rectangle>> boxes;  // back-most first
    std::vector<std::string> events;

  private:
    EditorHooks saved_;
};

TEST_F(DrawingPass, HandOverAndFlashCases) {
    numZ = 2;
    pass();
    EXPECT_TRUE(events.empty()) << "nothing selected: no flash";
    for (int k = 0; k < 3; ++k) EXPECT_EQ(BSCHXY[k], k) << "back indexes 0..2 handed over";

    // The back-most selected while numZ is 2: numZ 0, announced by the next one, flashed and
    // switched off in the same pass.
    canvas->selectGraphic(boxes[0]);
    moveByX = 0;
    pass();
    EXPECT_EQ(numZ, 0);
    EXPECT_EQ(BSnumberFieldX, 0);
    EXPECT_EQ(BrainSWCH, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"on 0/0", "off 0/0"}));

    // The front-most selected: numZ moves, nothing is announced in that pass.
    events.clear();
    canvas->clearSelection();
    canvas->selectGraphic(boxes[2]);
    moveByX = 0;
    pass();
    EXPECT_EQ(numZ, 2);
    EXPECT_TRUE(events.empty());

    // During a drag numZ stays.
    events.clear();
    canvas->clearSelection();
    canvas->selectGraphic(boxes[1]);
    isMovingObject = 1;
    moveByX = 0;
    pass();
    EXPECT_EQ(numZ, 2);
    isMovingObject = 0;

    // A changed graphic since the last pass: no announcement, no switch-off, the mark cleared.
    events.clear();
    moveByX = 1;
    pass();
    EXPECT_EQ(numZ, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(moveByX, 0);

    // The Note page hands nothing over.
    canvas->setDemoNumber(0);
    BSCHXY[0] = 5;
    pass();
    EXPECT_EQ(BSCHXY[0], 5);
}

// ---- channel switch ---------------------------------------------------------------------------

class ChannelSwitch : public BrainStates {
  protected:
    void SetUp() override {
        BrainStates::SetUp();
        platform::Application::shared().reset();
        home = testOutputFolder("editor") / ("switch-home-" + std::to_string(getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        oldHome = getenv("HOME") ? getenv("HOME") : "";
        setenv("HOME", home.c_str(), 1);
        installBrainNoteWindows();
        DocumentRegistry::shared().reset();
        platform::AppleScriptRunner::Config config;
        config.self = [](const platform::script::SelfCommand& c,
                         std::vector<std::pair<std::string, std::string>>&) {
            if (c.kind != platform::script::SelfCommand::Kind::objectCommand)
                return platform::errAEEventFailed;
            std::string result;
            return runObjectCommand(*c.object, result);
        };
        scope_ = std::make_unique<platform::ScopedScriptRunner>(
            std::make_shared<platform::AppleScriptRunner>(config));
        // CH1's record: eight states of their own; CH3's too.
        for (int s = 0; s < 8; ++s) {
            for (int r : {0, 2}) {
                brainSWX[r][bsw::FLX + s].setF(1.0f + 3 * s + r);
                brainSWX[r][bsw::FHX + s].setF(2.5f + 3 * s + r);
                brainSWX[r][bsw::PLX + s].setF(2.0f + s);
                brainSWX[r][bsw::PHX + s].setF(10.0f + s);
                brainSWX[r][bsw::BrainSWCMode + s].setI(s + 1);
            }
        }
        platform::NotificationCenter::defaultCenter().addObserver(
            &order, "", [this](const platform::Notification& n) {
                if (n.name.find("BrainNote") != std::string::npos) order.push_back(n.name);
            });
    }
    void TearDown() override {
        platform::NotificationCenter::defaultCenter().removeObserver(&order);
        scope_.reset();
        DocumentRegistry::shared().reset();
        DocumentRegistry::shared().windowLinks = {};
        Xelo4DrawWindowController::stopTimers();
        platform::Application::shared().reset();
        setenv("HOME", oldHome.c_str(), 1);
        fs::remove_all(home);
        BrainStates::TearDown();
    }
    Xelo4DrawWindowController* open(const std::string& name) {
        DocumentRegistry::shared().make(name, false);
        const auto index = DocumentRegistry::shared().count() - 1;
        return noteWindowController(DocumentRegistry::shared().document(index).get());
    }
    static std::vector<GraphicRect> boundsOf(const Xelo4DrawDocument& d) {
        std::vector<GraphicRect> out;
        for (const auto& g : d.graphics()) out.push_back(g->bounds());
        return out;
    }
    // The eight boxes a record's thresholds place, as the box script states them, front
    // first: BS8 is made first and stands in front.
    static std::vector<GraphicRect> boxesOf(int r) {
        std::vector<GraphicRect> out;
        for (int s = 7; s >= 0; --s) {
            const std::string script = drawBSrectangleScript(
                static_cast<unsigned>(8 - s), brainSWX[r][bsw::PLX + s].f(), brainSWX[r][bsw::PHX + s].f(),
                brainSWX[r][bsw::FLX + s].f(), brainSWX[r][bsw::FHX + s].f());
            const size_t first = script.find('\n') + 1;
            auto command =
                platform::script::parseObjectStatement(script.substr(first, script.rfind('\n') - first));
            GraphicRect box;
            for (const auto& p : command->properties) {
                if (p.key == "xPosition") box.x = p.value.number;
                if (p.key == "yPosition") box.y = p.value.number;
                if (p.key == "width") box.width = p.value.number;
                if (p.key == "height") box.height = p.value.number;
            }
            out.push_back(box);
        }
        return out;
    }
    std::vector<std::string> order;
    fs::path home;
    std::string oldHome;

  private:
    std::unique_ptr<platform::ScopedScriptRunner> scope_;
};

TEST_F(ChannelSwitch, NoteToChannelOneAndBack) {
    Xelo4DrawWindowController* c = open("Untitled");
    ASSERT_TRUE(c);
    Xelo4DrawDocument& note = *c->document();
    auto oval = std::make_shared<Xelo4Circle>();
    oval->setBounds({10, 10, 30, 30});
    note.insertGraphic(oval, 0);
    note.undoManager().removeAllActions();
    const auto stored = slot(0, 3);

    c->setSelect(1);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "selectAllCutBrainNoteNotification", "selectAllCut2BrainNoteNotification",
                         "didchangeBSfromBrainNote", "didchangeBSfromBrainNoteToMIDIband",
                         "didchangeSelectCH1BrainNote"}));
    EXPECT_EQ(boundsOf(note), boxesOf(0));
    EXPECT_EQ(c->graphicView->demoNumber(), 1);
    EXPECT_FALSE(note.undoManager().canUndo()) << "a switch leaves no undo step";
    EXPECT_EQ(platform::Pasteboard::pasteboardWithName("ufo").availableTypeFromArray({"Xelo Brain Note"}),
              "Xelo Brain Note");
    EXPECT_EQ(slot(0, 3), stored);
    EXPECT_EQ(brainSWX[0][bsw::BrainSWCMode + 3].i(), 4) << "epoch codes kept";

    order.clear();
    c->setSelect(0);
    EXPECT_EQ(order,
              (std::vector<std::string>{"selectAllCut2BrainNoteNotification", "pasteBrainNoteNotification",
                                        "didchangeBSfromBrainNote", "didchangeBSfromBrainNoteToMIDIband"}));
    ASSERT_EQ(note.graphics().size(), 1u);
    EXPECT_EQ(note.graphics()[0], oval) << "the Note drawing itself comes back";
    EXPECT_EQ(BrainCHXX, 10);
    EXPECT_FALSE(note.undoManager().canUndo());
    EXPECT_EQ(slot(0, 3), stored);
}

TEST_F(ChannelSwitch, BetweenChannelPagesAndNoteToNote) {
    Xelo4DrawWindowController* c = open("Untitled");
    ASSERT_TRUE(c);
    Xelo4DrawDocument& note = *c->document();
    c->setSelect(1);
    order.clear();
    c->setSelect(1);
    EXPECT_EQ(order.front(), "selectAllCut2BrainNoteNotification");
    EXPECT_EQ(boundsOf(note), boxesOf(0)) << "rebuilt in place";
    order.clear();
    c->setSelect(3);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "selectAllCut2BrainNoteNotification", "didchangeBSfromBrainNote",
                         "didchangeBSfromBrainNoteToMIDIband", "didchangeSelectCH3BrainNote"}));
    EXPECT_EQ(boundsOf(note), boxesOf(2));
    c->setSelect(0);
    EXPECT_TRUE(note.graphics().empty()) << "an empty Note page comes back empty";
    order.clear();
    c->setSelect(0);
    EXPECT_EQ(order,
              (std::vector<std::string>{"didchangeBSfromBrainNote", "didchangeBSfromBrainNoteToMIDIband"}));
    c->setSelect(11);
    EXPECT_EQ(c->page(), 0) << "no such page";
}

TEST_F(ChannelSwitch, TwoWindowsSwitchOnlyTheirOwnCanvas) {
    Xelo4DrawWindowController* first = open("First");
    Xelo4DrawWindowController* second = open("Second");
    ASSERT_TRUE(first && second);
    auto oval = std::make_shared<Xelo4Circle>();
    oval->setBounds({10, 10, 30, 30});
    second->document()->insertGraphic(oval, 0);
    first->setSelect(1);
    EXPECT_EQ(boundsOf(*first->document()), boxesOf(0));
    ASSERT_EQ(second->document()->graphics().size(), 1u) << "the other note is untouched";
    EXPECT_EQ(second->page(), 0);
    second->setSelect(3);
    EXPECT_EQ(boundsOf(*second->document()), boxesOf(2)) << "its boxes go to its own note";
    EXPECT_EQ(boundsOf(*first->document()), boxesOf(0));
    second->setSelect(0);
    ASSERT_EQ(second->document()->graphics().size(), 1u);
    EXPECT_EQ(second->document()->graphics()[0], oval);
    EXPECT_EQ(first->page(), 1);
}

TEST_F(ChannelSwitch, ASaveOnAChannelPageKeepsTheNoteDrawing) {
    Xelo4DrawWindowController* c = open("Saved");
    ASSERT_TRUE(c);
    auto oval = std::make_shared<Xelo4Circle>();
    oval->setBounds({10, 10, 30, 30});
    c->document()->insertGraphic(oval, 0);
    c->setSelect(1);
    ASSERT_EQ(DocumentRegistry::shared().save(0), 0);
    const std::string path = DocumentRegistry::shared().path(0);
    DocumentRegistry::shared().reset();
    DocumentError error;
    ASSERT_TRUE(DocumentRegistry::shared().open(path, &error));
    const auto reopened = DocumentRegistry::shared().document(0);
    ASSERT_EQ(reopened->graphics().size(), 1u) << "the Note drawing, not the boxes";
    EXPECT_EQ(reopened->graphics()[0]->bounds(), (GraphicRect{10, 10, 30, 30}));
}

}  // namespace

namespace {

// ---- the page as drawn ---------------------------------------------------------------------------

// Page 1 (CH1) and page 5 (coherence of CH1 and CH2) drawn offscreen from known spectra: every
// bar between 0 and 30 Hz stands as high as its value says in its own colour, none beyond
// 30 Hz; the colour strip below; the page's labels and the eight boxes in their colours.
TEST_F(ChannelSwitch, PagesDrawBarsLabelsAndTheEightBoxColours) {
    Xelo4DrawWindowController* c = open("Untitled");
    ASSERT_TRUE(c && c->graphicView);
    SampleSpeed = 128;
    fftp = 256;  // 60 bins of 0.5 Hz across x 40..450
    AMFFT& fft = AMFFT::sharedAMFFT();
    // CH1: 2.0 in the alpha band (bins 16..24), 0.5 elsewhere. CH1 against CH2: waves of every
    // bin, CH2's later by a phase whose cosine is 0.4 in the alpha band and 0.15 elsewhere, so
    // a coherence of 40 % and 15 %.
    auto alpha = [](int bin) { return bin >= 16 && bin <= 24; };
    for (int bin = 0; bin < 128; ++bin) fft.putcomplexDoubleToBuffer(kStoreA, bin, alpha(bin) ? 2.0 : 0.5);
    for (int t = 0; t < 256; ++t) {
        double ch1 = 0, ch2 = 0;
        for (int k = 1; k < 128; ++k) {
            const double w = 2 * M_PI * k * t / 256;
            ch1 += 10 * std::cos(w);
            ch2 += 10 * std::cos(w - std::acos(alpha(k) ? 0.4 : 0.15));
        }
        fft.putcomplexDoubleToBuffer(kStoreAX, t, ch1);
        fft.putcomplexDoubleToBuffer(kStoreBX, t, ch2);
    }
    fft.doCoherence(0);
    fft.doCoherence(1);
    for (int bin : {2, 10, 20, 30, 59})
        EXPECT_NEAR(fft.CoherenceM(256, bin), alpha(bin) ? 40 : 15, 0.01) << bin;
    // Box colours of BS8 .. BS1 (types 1..8).
    const std::array<platform::Color, 8> colours = {
        platform::Color{1, 0, 50400 / 65535.0, 1},
        platform::Color{1, 2909 / 65535.0, 400 / 65535.0, 1},
        platform::Color{1, 15535 / 65535.0, 400 / 65535.0, 1},
        platform::Color{1, 25535 / 65535.0, 400 / 65535.0, 1},
        platform::Color{1, 35535 / 65535.0, 400 / 65535.0, 1},
        platform::Color{1, 45535 / 65535.0, 400 / 65535.0, 1},
        platform::Color{1, 55535 / 65535.0, 400 / 65535.0, 1},
        platform::Color{1, 1, 400 / 65535.0, 1},
    };
    // The colour of bin i: blend entry 256 / 60 × i at full brightness.
    auto binColour = [](int i) {
        const float* e = displaykit::colorRampKit(displaykit::RampKit::Bar2D)
                             .blend(0, static_cast<int>(256.0f / 60 * static_cast<float>(i)), 100)
                             .data();
        std::array<int, 3> out{};
        for (int k = 0; k < 3; ++k) out[k] = static_cast<int>(std::lround(255 * std::min(e[k], 1.0f)));
        return out;
    };
    for (int page : {1, 5}) {
        SCOPED_TRACE(page);
        c->setSelect(page);
        ASSERT_EQ(c->document()->graphics().size(), 8u);
        for (size_t k = 0; k < 8; ++k) {
            auto g = std::dynamic_pointer_cast<Xelo4Graphic>(c->document()->graphics()[k]);
            ASSERT_TRUE(g->fillColor());
            EXPECT_NEAR(g->fillColor()->green, colours[k].green, 1e-4) << k;
            EXPECT_NEAR(g->fillColor()->blue, colours[k].blue, 1e-4) << k;
        }
        platform::Canvas2D image(600, 600, platform::Origin::TopLeft);
        c->graphicView->drawRect(image, {{0, 0}, {600, 600}});
        const std::string png = testOutputPath("editor", "page-" + std::to_string(page) + ".png");
        image.writePNG(png);
        SCOPED_TRACE(png);
        const auto pixels = image.image();
        auto dark = [&](int x0, int y0, int x1, int y1) {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const auto p = pixels.at(x, y);
                    n += p[0] < 100 && p[1] < 100 && p[2] < 100 ? 1 : 0;
                }
            return n;
        };
        auto is = [&](int x, int y, const std::array<int, 3>& colour) {
            const auto p = pixels.at(x, y);
            for (int k = 0; k < 3; ++k)
                if (std::abs(p[static_cast<size_t>(k)] - colour[static_cast<size_t>(k)]) > 2) return false;
            return true;
        };
        // The level labels sit left of the graph: µV on a channel page, % on a pair page.
        EXPECT_GT(dark(0, 20, 36, 300), 10) << "level labels";
        // Bars 4 wide from the base line at 300 upward by 300 / 400 × value / (0.7 + 0.3):
        // value 14 per µV on CH1 (display gain 1), 1.48 per % on the pair.
        int strip = 0;
        for (int i = 0; i < 60; ++i) {
            const int x = static_cast<int>(40 + 410.0 * i / 60);
            // No wave stands at 0 Hz: no coherence there.
            const double height = page == 1 ? 0.75 * 14 * (alpha(i) ? 2.0 : 0.5)
                                            : 0.75 * 1.48 *
                                                  (i == 0     ? 0
                                                   : alpha(i) ? 40
                                                              : 15);
            const int top = static_cast<int>(std::floor(300 - height));
            const auto colour = binColour(i);
            if (height > 0) {
                EXPECT_TRUE(is(x, 298, colour)) << "bin " << i << " at its foot";
                EXPECT_TRUE(is(x, top + 2, colour)) << "bin " << i << " below its top " << top;
            }
            EXPECT_FALSE(is(x, top - 2, colour)) << "bin " << i << " above its top " << top;
            // The colour strip: 15 high above 350 (the arc labels cross it here and there).
            strip += is(x, 336, colour) ? 1 : 0;
        }
        EXPECT_GE(strip, 50) << "colour strip";
        // Nothing is drawn right of 30 Hz but the frames.
        for (int x = 452; x < 600; ++x) EXPECT_EQ(pixels.at(x, 297)[1], 255) << x;
    }
}

// The panel follows the main note's selection: one rectangle shows its bounds and limits, two
// show "--"; a typed frequency moves the rectangle.
TEST_F(ChannelSwitch, InspectorPanelShowsAndEditsTheSelection) {
    Xelo4DrawWindowController* c = open("Untitled");
    ASSERT_TRUE(c && c->graphicView);
    c->setSelect(1);
    auto& panel = Xelo4InspectorController::sharedInspectorController();
    ASSERT_TRUE(panel.window());
    panel.setMainWindow(c->window());
    ASSERT_EQ(panel.inspectingGraphicView, c->graphicView);
    EXPECT_EQ(panel.TargetBrainCHpopup->numberOfItems(), 10);
    EXPECT_EQ(panel.BrainSWCHpopup->itemTitleAtIndex(7), "Brain SW 8");
    auto box = std::dynamic_pointer_cast<Xelo4Graphic>(c->document()->graphics().back());
    c->graphicView->selectGraphic(box);
    panel.needsUpdate = true;
    panel.windowDidUpdate();
    EXPECT_EQ(panel.xTextField->stringValue(), std::to_string(static_cast<int>(box->bounds().x)));
    EXPECT_TRUE(panel.FLTextField->isEnabled());
    panel.FLTextField->setStringValue("8.33");
    panel.FHTextField->setStringValue("12.1");
    panel.PLTextField->setStringValue("4.05");
    panel.PHTextField->setStringValue("20");
    panel.FPTextFieldAction(nullptr);
    EXPECT_EQ(box->bounds(), (GraphicRect{150, 78, 52, 177}));
    c->graphicView->selectGraphic(std::dynamic_pointer_cast<Xelo4Graphic>(c->document()->graphics().front()));
    panel.needsUpdate = true;
    panel.windowDidUpdate();
    EXPECT_EQ(panel.xTextField->stringValue(), "--");
    EXPECT_FALSE(panel.FLTextField->isEnabled());
    panel.setMainWindow(nullptr);
}

}  // namespace
