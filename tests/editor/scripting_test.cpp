// The object model of brain notes driven by script texts through the program's real script
// runner: element lists, ranges and relative positions, makes and deletes, the brain rhythm,
// channel and view of boxes with the analysis windows as recording stand-ins, orientation,
// rotation and align.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/box_scripts.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/window_color.h"
#include "desktop/document/document.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/registry.h"
#include "desktop/editor/editor_hooks.h"
#include "desktop/editor/globals.h"
#include "desktop/editor/scripting_model.h"
#include "desktop/editor/shapes.h"
#include "desktop/editor/window_graphics.h"
#include "platform/script/runner.h"
#include "tests/editor/editor_fixture.h"

namespace {

// Forwards to the real runner and keeps every text, so the scripts the model sends itself
// (the rhythm boxes) can be read back.
class Recording final : public platform::ScriptRunner {
  public:
    explicit Recording(std::shared_ptr<platform::ScriptRunner> real) : real_(std::move(real)) {}
    int run(std::string_view text) override {
        texts.emplace_back(text);
        return real_->run(text);
    }
    int runWithReply(std::string_view text, std::string& reply) override {
        texts.emplace_back(text);
        return real_->runWithReply(text, reply);
    }
    std::vector<std::string> texts;

  private:
    std::shared_ptr<platform::ScriptRunner> real_;
};

class Scripting : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        savedEditor_ = editorHooks().scripted;
        auto& s = editorHooks().scripted;
        s.setDemoNumberA = [this](int kind, int n) {
            effects.push_back("A" + std::to_string(kind) + ":" + std::to_string(n));
        };
        s.setDemoNumberB = [this](int kind, int n) {
            effects.push_back("B" + std::to_string(kind) + ":" + std::to_string(n));
        };
        s.setFFTpoint = [this](int n) { effects.push_back("fft:" + std::to_string(n)); };
        s.setPause = [this](int n) { effects.push_back("pause:" + std::to_string(n)); };
        s.setPlayMode = [this] { effects.push_back("play"); };
        s.setRecMode = [this] { effects.push_back("record"); };
        s.offPortByManualy = [this] { effects.push_back("portOff"); };
        s.setAutoPortON = [this] { effects.push_back("portOn"); };
        s.setsamplingF = [this](int n) { effects.push_back("sampling:" + std::to_string(n)); };
        documentHooks().showGraphWindow = [this](int kind) { opened.push_back(kind); };
        documentHooks().setWframe = [this](WindowKind, const WindowFrame& f) { frames.push_back(f); };

        DocumentRegistry::shared().reset();
        DocumentRegistry::shared().make("Untitled", false);
        platform::AppleScriptRunner::Config config;
        config.self = [](const platform::script::SelfCommand& c,
                         std::vector<std::pair<std::string, std::string>>& variables) {
            if (c.kind != platform::script::SelfCommand::Kind::objectCommand)
                return platform::errAEEventFailed;
            std::string result;
            const int status = runObjectCommand(*c.object, result);
            if (!result.empty()) variables.emplace_back("result", result);
            return status;
        };
        runner = std::make_shared<Recording>(std::make_shared<platform::AppleScriptRunner>(config));
        scope_ = std::make_unique<platform::ScopedScriptRunner>(runner);
    }
    void TearDown() override {
        scope_.reset();
        DocumentRegistry::shared().reset();
        editorHooks().scripted = savedEditor_;
        resetDocumentHooks();
        EditorTest::TearDown();
    }

    // Runs statements to the program itself; the reply is the last value or error message.
    int run(const std::string& statements, std::string* reply = nullptr) {
        std::string text;
        const int status =
            runner->runWithReply("tell application \"Xelo\"\n" + statements + "\nend tell", text);
        if (reply) *reply = text;
        return status;
    }
    std::string get(const std::string& expression) {
        std::string reply;
        const int status = run("get " + expression, &reply);
        return status == 0 ? reply : "error " + std::to_string(status);
    }
    Xelo4DrawDocument& note() { return *DocumentRegistry::shared().document(0); }
    std::shared_ptr<Xelo4Graphic> graphic(size_t k) {
        return std::dynamic_pointer_cast<Xelo4Graphic>(note().graphics().at(k));
    }
    // A box at a frame, appended by script.
    void box(int x, int y, int w, int h) {
        ASSERT_EQ(run("make new box at end of front document with properties {x position:" +
                      std::to_string(x) + ", y position:" + std::to_string(y) +
                      ", width:" + std::to_string(w) + ", height:" + std::to_string(h) + "}"),
                  0);
    }

    std::shared_ptr<Recording> runner;
    std::vector<std::string> effects;
    std::vector<int> opened;
    std::vector<WindowFrame> frames;

  private:
    EditorHooks::ScriptedWindows savedEditor_;
    std::unique_ptr<platform::ScopedScriptRunner> scope_;
};

// ---- elements, ranges, relative positions, make and delete --------------------------------

TEST_F(Scripting, EightMakesGiveBoxesOneToEightInTheOrderMade) {
    for (int k = 0; k < 8; ++k) box(40 + 10 * k, 80, 5, 100);
    std::string reply;
    ASSERT_EQ(run("count boxes of front document", &reply), 0);
    EXPECT_EQ(reply, "8");
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(get("x position of box " + std::to_string(k + 1) + " of front document"),
                  std::to_string(40 + 10 * k));
    EXPECT_EQ(get("x position of last box of document 1"), "110");
    EXPECT_EQ(get("x position of box -2 of front document"), "100");
    EXPECT_EQ(get("box 9 of front document"), "error -1728");
    EXPECT_EQ(get("box 1 of document 2"), "error -1728");
    EXPECT_EQ(get("box 1 of document \"Untitled\""), "box 1");
}

TEST_F(Scripting, SpecifierCases) {
    // Box A, circle C, box B.
    box(10, 80, 10, 10);
    ASSERT_EQ(run("make new circle at end of front document with properties {x position:30}"), 0);
    box(50, 80, 10, 10);
    const auto a = graphic(0), c = graphic(1), b = graphic(2);
    struct Case {
        const char* expression;
        const char* answer;
    };
    const Case cases[] = {
        {"boxes 1 thru 2 of front document", "{box 1, box 2}"},
        {"boxes from box 1 to box 2 of front document", "{box 1, box 2}"},
        {"boxes from box 2 to box 1 of front document", "{box 1, box 2}"},
        {"graphics from box 2 to box 1 of front document", "{graphic 1, graphic 2, graphic 3}"},
        {"graphics from circle 1 to box 2 of front document", "{graphic 2, graphic 3}"},
        {"boxes from box 1 to circle 1 of front document", "{box 1}"},
        {"box after box 1 of front document", "box 2"},
        {"graphic after box 1 of front document", "graphic 2"},
        {"circle before box 2 of front document", "circle 1"},
        {"box before box 1 of front document", "error -1728"},
        {"every box of front document", "{box 1, box 2}"},
        {"x position of every box of front document", "{10, 50}"},
    };
    for (const Case& k : cases) EXPECT_EQ(get(k.expression), k.answer) << k.expression;

    // The evaluator's own answers: the box before A is an empty list, not "none".
    Xelo4ScriptingExtras model(note());
    auto evaluate =
        [&](const platform::script::Specifier& s) -> std::optional<Xelo4ScriptingExtras::Graphics> {
        if (s.key == "rectangles" && s.index == 1) return Xelo4ScriptingExtras::Graphics{a};
        if (s.key == "rectangles" && s.index == 2) return Xelo4ScriptingExtras::Graphics{b};
        return std::nullopt;
    };
    auto spec = [](const char* key, long index) {
        auto s = std::make_shared<platform::script::Specifier>();
        s->key = key;
        s->index = index;
        return s;
    };
    platform::script::Specifier before;
    before.form = platform::script::Specifier::Form::relative;
    before.key = "rectangles";
    before.base = spec("rectangles", 1);
    EXPECT_EQ(model.indicesOfObjectsByEvaluatingRelativeSpecifier(before, evaluate), std::vector<long>{});
    before.key = "rawwaveWindows";  // a key the evaluators leave to the default rules
    EXPECT_EQ(model.indicesOfObjectsByEvaluatingRelativeSpecifier(before, evaluate), std::nullopt);
    platform::script::Specifier range;
    range.form = platform::script::Specifier::Form::range;
    range.key = "graphics";
    range.start = spec("rectangles", 2);
    range.end = spec("rectangles", 1);
    EXPECT_EQ(model.indicesOfObjectsByEvaluatingRangeSpecifier(range, evaluate),
              (std::vector<long>{0, 1, 2}));
    range.start = spec("rectangles", 3);  // evaluates to nothing
    EXPECT_EQ(model.indicesOfObjectsByEvaluatingRangeSpecifier(range, evaluate), std::nullopt);
    range.start = range.end = nullptr;
    EXPECT_EQ(model.indicesOfObjectsByEvaluatingRangeSpecifier(range, evaluate), std::nullopt);
    (void)c;
}

TEST_F(Scripting, InsertionsAndDeletions) {
    box(10, 80, 10, 10);
    ASSERT_EQ(run("make new circle at end of front document"), 0);
    ASSERT_EQ(run("make new line at end of front document"), 0);
    const auto oldCircle = graphic(1);
    std::string reply;
    ASSERT_EQ(run("make new circle at beginning of front document", &reply), 0);
    EXPECT_EQ(reply, "circle 1");
    ASSERT_EQ(note().graphics().size(), 4u);
    EXPECT_NE(dynamic_cast<Xelo4Circle*>(graphic(1).get()), nullptr);
    EXPECT_EQ(graphic(2), oldCircle);
    EXPECT_NE(dynamic_cast<Xelo4Line*>(graphic(3).get()), nullptr);

    ASSERT_EQ(run("make new box before circle 2 of front document", &reply), 0);
    EXPECT_EQ(graphic(2)->className(), std::string("Xelo4Rectangle"));
    ASSERT_EQ(run("make new image after line 1 of front document"), 0);
    EXPECT_EQ(graphic(5)->className(), std::string("Xelo4Image"));

    // The first raw-wave window is the first graphic, whatever it is.
    ASSERT_EQ(run("delete raw-wave window 1 of front document"), 0);
    EXPECT_EQ(note().graphics().size(), 5u);
    EXPECT_EQ(graphic(0)->className(), std::string("Xelo4Circle"));
    ASSERT_EQ(run("delete box of front document"), 0);  // every box
    ASSERT_EQ(run("count boxes of front document", &reply), 0);
    EXPECT_EQ(reply, "0");
    EXPECT_EQ(run("delete box 1 of front document"), platform::errAENoSuchObject);

    // A whole list cannot be replaced; the error carries the message.
    EXPECT_EQ(run("set boxes of front document to {}", &reply), kErrAENotModifiable);
    EXPECT_EQ(reply, "Setting 'rectangles' key is not supported.");
    EXPECT_EQ(run("set raw-wave windows of front document to {}", &reply), kErrAENotModifiable);
    EXPECT_EQ(reply, "Setting 'rawwaveWindows' key is not supported.");
    // A delete is one undo step.
    note().undoManager().undo();
    ASSERT_EQ(note().graphics().size(), 5u);
    EXPECT_EQ(graphic(1)->className(), std::string("Xelo4Rectangle"));
}

TEST_F(Scripting, WindowGraphicsOpenTheirWindows) {
    // An empty note: the list is empty but its kind is pending; the make appends and opens.
    EXPECT_EQ(get("raw-wave window 1 of front document"), "error -1728");
    EXPECT_EQ(graphicWindowClass, 1);
    ASSERT_EQ(run("make new raw-wave window at end of front document"), 0);
    EXPECT_EQ(opened, std::vector<int>{1});
    ASSERT_EQ(note().graphics().size(), 1u);
    EXPECT_EQ(graphic(0)->className(), std::string("Xelo4RawwaveWindow"));
    EXPECT_TRUE(frames.empty());

    // Four frame settings before the insertion hand the frame over, and the colour too.
    graphicWindowClass = 0;
    windowSetupActive = 0;
    ASSERT_EQ(run("make new waterfall window at end of front document with properties {fill color:{0, 65535, "
                  "0}, x position:100, y position:120, width:300, height:20}"),
              0);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].x, 100);
    EXPECT_EQ(frames[0].height, 50);  // at least 50
    EXPECT_EQ(opened.back(), 3);
    EXPECT_EQ(windowSetupActive, 0);
    EXPECT_EQ(analysisWindowColors()[2].changed, 1);

    // One move before makes five settings: no frame, the count back to 0.
    frames.clear();
    box(10, 80, 10, 10);
    windowSetupActive = 0;
    ASSERT_EQ(run("set x position of box 1 of front document to 12"), 0);
    ASSERT_EQ(run("make new bar-graph window at end of front document with properties {x position:1, y "
                  "position:2, width:300, height:200}"),
              0);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(opened.back(), 2);
    EXPECT_EQ(windowSetupActive, 0);
}

// ---- brain rhythm, channel and view -----------------------------------------------------------

TEST_F(Scripting, EachRhythmReadsBackFromTheBoxItsMakeCreates) {
    box(200, 100, 20, 100);
    const char* rhythms[] = {"eye",         "delta",     "theta", "alpha", "low beta",
                             "middle beta", "high beta", "gamma", "beta"};
    for (const char* rhythm : rhythms) {
        runner->texts.clear();
        ASSERT_EQ(run(std::string("set brain rhythm of box 1 of front document to ") + rhythm), 0) << rhythm;
        ASSERT_EQ(runner->texts.size(), 2u);
        const bool delta = std::string(rhythm) == "delta";
        EXPECT_NE(runner->texts[1].find(delta ? "make new rectangle at end of document 1"
                                              : "make new box at end of document 1"),
                  std::string::npos)
            << runner->texts[1];
        EXPECT_EQ(get("brain rhythm of last box of front document"), rhythm);
        EXPECT_EQ(get("height of last box of front document"), "177");
    }

    struct Geometry {
        int x, y, w, h;
        const char* rhythm;
    };
    const Geometry geometries[] = {
        {40, 78, 19, 177, "eye"},       {105, 78, 45, 177, "theta"}, {205, 78, 239, 177, "beta"},
        {205, 78, 47, 177, "low beta"}, {62, 78, 19, 177, "gamma"},  {104, 78, 19, 177, "gamma"},
        {312, 78, 19, 177, "beta"},     {414, 78, 19, 177, "beta"},  {40, 70, 19, 177, "gamma"},
        {40, 260, 19, 100, "gamma"},    {40, 78, 19, 211, "gamma"},
    };
    for (const Geometry& g : geometries) {
        ASSERT_EQ(run("set the properties of box 1 of front document to {x position:" + std::to_string(g.x) +
                      ", y position:" + std::to_string(g.y) + ", width:" + std::to_string(g.w) +
                      ", height:" + std::to_string(g.h) + "}"),
                  0);
        EXPECT_EQ(get("brain rhythm of box 1 of front document"), g.rhythm) << g.x << "," << g.y;
    }
    EXPECT_EQ(run("set brain rhythm of box 1 of front document to «constant ****zzzz»"),
              platform::errAECoercionFail);
    EXPECT_EQ(get("view of box 1 of front document"), "normal view");
}

TEST_F(Scripting, ChannelAndViewCodesReachThePendingWindowsView) {
    box(200, 100, 20, 100);
    EXPECT_EQ(get("brain channel of box 1 of front document"), "channel 1");
    ASSERT_EQ(run("set x position of box 1 of front document to 151"), 0);
    EXPECT_EQ(get("brain channel of box 1 of front document"), "coherence 3 and 4");
    struct Case {
        const char* window;
        const char* property;
        const char* value;
        const char* effect;
    };
    const Case cases[] = {
        {"bar-graph window", "brain channel", "channel 3", "A2:6"},
        {"raw-wave window", "brain channel", "channel 3", "A1:4"},
        {"waterfall window", "brain channel", "coherence 1 and 2", "A3:6"},
        {"waterfall BS window", "brain channel", "channels 3 and 4", "A4:1"},
        {"bar-graph window", "brain channel", "coherence 3 and 4", "A2:3"},
        {"waterfall BS window", "view", "alpha low", "B4:16"},
        {"waterfall window", "view", "front view", "B3:1"},
        {"raw-wave window", "view", "full view", "B1:11"},
        {"raw-wave window", "brain channel", "pause", "pause:1"},
        {"bar-graph window", "brain channel", "play", "play"},
        {"waterfall window", "brain channel", "record", "record"},
        {"raw-wave window", "brain channel", "FFT 512", "fft:2"},
        {"raw-wave window", "brain channel", "port off", "portOff"},
        {"raw-wave window", "brain channel", "port on", "portOn"},
        {"raw-wave window", "brain channel", "sampling 480", "sampling:6"},
    };
    for (const Case& c : cases) {
        effects.clear();
        ASSERT_EQ(
            run(std::string("set ") + c.property + " of " + c.window + " 1 of front document to " + c.value),
            0)
            << c.window << " " << c.value;
        EXPECT_EQ(effects, std::vector<std::string>{c.effect}) << c.window << " " << c.value;
        EXPECT_EQ(graphicWindowClass, 0);
    }
    ploop = 55;
    ASSERT_EQ(run("set brain channel of raw-wave window 1 of front document to back to beginning"), 0);
    EXPECT_EQ(ploop.load(), 0);

    // Addressed as a box: nothing pending, nothing happens, no error.
    effects.clear();
    EXPECT_EQ(run("set brain channel of box 1 of front document to channel 2"), 0);
    EXPECT_EQ(run("set view of box 1 of front document to top view"), 0);
    EXPECT_TRUE(effects.empty());
    // Unknown codes: -1700, the kind stays pending.
    EXPECT_EQ(run("set brain channel of raw-wave window 1 of front document to «constant ****bchc»"),
              platform::errAECoercionFail);
    EXPECT_EQ(graphicWindowClass, 1);
    EXPECT_EQ(run("set view of bar-graph window 1 of front document to «constant ****viaz»"),
              platform::errAECoercionFail);
    EXPECT_EQ(graphicWindowClass, 2);
    EXPECT_TRUE(effects.empty());

    // A window graphic in front answers for the window lists: channel codes change nothing,
    // other codes are refused, and the pending kind stays.
    ASSERT_EQ(run("make new raw-wave window at beginning of front document"), 0);
    graphicWindowClass = 0;
    EXPECT_EQ(run("set brain channel of bar-graph window 1 of front document to coherence 1 and 2"), 0);
    EXPECT_EQ(graphicWindowClass, 2);
    EXPECT_EQ(run("set brain channel of bar-graph window 1 of front document to pause"),
              platform::errAECoercionFail);
    EXPECT_TRUE(effects.empty());
}

// ---- orientation, rotation, align ---------------------------------------------------------

TEST_F(Scripting, OrientationAndRotation) {
    box(100, 100, 40, 20);
    EXPECT_EQ(get("orientation of box 1 of front document"), "landscape");
    EXPECT_EQ(run("set orientation of box 1 of front document to square"), kXelo4CannotMakeSquare);
    EXPECT_EQ(run("set orientation of box 1 of front document to «constant ****oval»"),
              platform::errAECoercionFail);
    ASSERT_EQ(run("set orientation of box 1 of front document to portrait"), 0);
    EXPECT_EQ(get("width of box 1 of front document"), "20");
    EXPECT_EQ(run("rotate box 1 of front document by 45"), kXelo4NotQuarterTurn);
    EXPECT_EQ(run("rotate box 1 of front document by 45.5"), kXelo4NotQuarterTurn);
    ASSERT_EQ(run("rotate box 1 of front document by -90"), 0);
    EXPECT_EQ(get("width of box 1 of front document"), "40");
    EXPECT_EQ(get("x position of box 1 of front document"), "90");
    ASSERT_EQ(run("make new circle at end of front document"), 0);
    EXPECT_EQ(run("rotate circle 1 of front document by 90"), platform::errAEEventFailed);
    EXPECT_EQ(run("set brain rhythm of circle 1 of front document to alpha"), platform::errAEEventFailed);
}

TEST_F(Scripting, AlignCases) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 4>> boxes;
        const char* statement;
        int status;
        const char* expression;  // read afterwards
        const char* answer;
    };
    const Case cases[] = {
        {"right",
         {{40, 80, 19, 10}, {63, 80, 40, 10}},
         "align boxes 1 thru 2 of front document to right edges",
         0,
         "x position of box 2 of front document",
         "19"},
        {"centre",
         {{415, 80, 32, 10}, {10, 80, 99, 10}},
         "align boxes 1 thru 2 of front document to horizontal centers",
         0,
         "x position of box 2 of front document",
         "381.5"},
        {"left, flattened in order",
         {{10, 80, 5, 5}, {20, 90, 5, 5}, {30, 100, 5, 5}, {40, 110, 5, 5}},
         "align {boxes 3 thru 4 of front document, boxes 1 thru 2 of front document} to left edges",
         0,
         "x position of every box of front document",
         "{30, 30, 30, 30}"},
        {"bottom",
         {{10, 80, 5, 50}, {20, 90, 5, 5}},
         "align {box 2 of front document, box 1 of front document} to bottom edges",
         0,
         "y position of box 1 of front document",
         "45"},
        {"vertical centre",
         {{10, 80, 5, 50}, {20, 90, 5, 5}},
         "align boxes 1 thru 2 of front document to vertical centers",
         0,
         "y position of box 2 of front document",
         "102.5"},
        {"top",
         {{10, 80, 5, 50}, {20, 90, 5, 5}},
         "align boxes 2 thru 1 of front document to top edges",
         0,
         "y position of box 2 of front document",
         "80"},
        {"unknown edge",
         {{40, 80, 19, 10}, {63, 80, 40, 10}},
         "align boxes 1 thru 2 of front document to «constant ****diag»",
         platform::errAECoercionFail,
         "x position of every box of front document",
         "{40, 63}"},
        {"nothing to align",
         {{40, 80, 19, 10}},
         "align {box 7 of front document} to left edges",
         0,
         "x position of box 1 of front document",
         "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run("delete every graphic of front document"), 0);
        for (const auto& b : c.boxes) box(b[0], b[1], b[2], b[3]);
        EXPECT_EQ(run(c.statement), c.status);
        EXPECT_EQ(get(c.expression), c.answer);
    }

    // Already aligned, or a single graphic: no undo step.
    ASSERT_EQ(run("delete every graphic of front document"), 0);
    box(40, 80, 19, 10);
    box(63, 80, 40, 10);
    std::string reply;
    ASSERT_EQ(run("align boxes 1 thru 2 of front document to right edges", &reply), 0);
    EXPECT_EQ(reply, "{box 1, box 2}");
    const long count = note().undoManager().changeCount();
    ASSERT_EQ(run("align boxes 1 thru 2 of front document to right edges"), 0);
    ASSERT_EQ(run("align box 2 of front document to left edges"), 0);
    EXPECT_EQ(note().undoManager().changeCount(), count);
    note().undoManager().undo();
    EXPECT_EQ(get("x position of box 2 of front document"), "63");

    // An empty list moves nothing and answers the empty list.
    Xelo4AlignCommand empty;
    empty.toEdge = static_cast<long long>(platform::fourCharCode("righ"));
    EXPECT_TRUE(empty.performDefaultImplementation().empty());
    EXPECT_EQ(empty.scriptErrorNumber, 0);
}

// ---- the program's own box scripts -------------------------------------------------------------

TEST_F(Scripting, EightBoxesFromTheDefaultChannelOneRecordLandWhereTheInverseMappingPutsThem) {
    initbrainSWX();
    for (int s = 0; s < 8; ++s) {
        const float pl = brainSWX[0][bsw::PLX + s].f(), ph = brainSWX[0][bsw::PHX + s].f();
        const float fl = brainSWX[0][bsw::FLX + s].f(), fh = brainSWX[0][bsw::FHX + s].f();
        drawBSrectangle(static_cast<unsigned>(8 - s), pl, ph, fl, fh);
    }
    ASSERT_EQ(note().graphics().size(), 8u);
    for (int s = 0; s < 8; ++s) {
        SCOPED_TRACE(s);
        const GraphicRect b = graphic(static_cast<size_t>(s))->bounds();
        // Hertz and microvolts from the canvas: 13.8 points per hertz right of 36, 11.1
        // points per microvolt up from 300; each edge within one point.
        EXPECT_NEAR((b.x - 36) * 0.072463766, brainSWX[0][bsw::FLX + s].f(), 0.0725);
        EXPECT_NEAR((b.maxX() - 36) * 0.072463766, brainSWX[0][bsw::FHX + s].f(), 0.145);
        EXPECT_NEAR((300 - b.y) * 0.09009009, brainSWX[0][bsw::PHX + s].f(), 0.091);
        EXPECT_NEAR((300 - b.maxY()) * 0.09009009, brainSWX[0][bsw::PLX + s].f(), 0.181);
    }
    // Box 8 is moved by the placement script, negative numbers included.
    setBSrectangle(8, 2, 28, 8, 12);
    EXPECT_EQ(graphic(7)->bounds().y, -10);
    EXPECT_EQ(get("y position of box 8 of front document"), "-10");
}

}  // namespace
