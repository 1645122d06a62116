// The graphics model against its edge cases: one table of cases, each a small story about a
// graphic of one class.
#include <functional>

#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_color.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/Xelo4Image.h"
#include "desktop/editor/Xelo4RenderingView.h"
#include "desktop/editor/Xelo4TextArea.h"
#include "desktop/editor/globals.h"
#include "desktop/editor/shapes.h"
#include "desktop/editor/stored_values.h"
#include "desktop/editor/window_graphics.h"
#include "platform/script/reply.h"
#include "tests/editor/editor_fixture.h"

namespace {

using platform::Color;
using platform::fourCharCode;
using Dictionary = platform::PlistValue::Dictionary;

// A document holding the graphic, its undo stack empty.
struct InDocument {
    explicit InDocument(const std::shared_ptr<Xelo4Graphic>& g) {
        document.insertGraphic(g, 0);
        document.undoManager().removeAllActions();
    }
    platform::UndoManager& undo() { return document.undoManager(); }
    Xelo4DrawDocument document;
};

// Runs one change as the event loop would: everything it registers is one undo step.
void asOneStep(platform::UndoManager& undo, const std::function<void()>& change) {
    undo.beginUndoGrouping();
    change();
    undo.endUndoGrouping();
}

std::optional<int32_t> replyError(const std::function<void()>& command) {
    platform::AppleEventReply reply;
    platform::ScopedReplyAppleEvent scope(reply);
    command();
    return reply.descriptor(platform::keyErrorNumber);
}

std::shared_ptr<Xelo4Graphic> fromDictionary(Dictionary d) {
    return Xelo4Graphic::graphicWithPropertyListRepresentation(platform::PlistValue(std::move(d)));
}

struct EdgeCase {
    const char* name;
    std::function<void(EditorTest&)> check;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class GraphicEdgeCases : public EditorTest, public ::testing::WithParamInterface<EdgeCase> {
  public:
    using EditorTest::clearPosted;
    using EditorTest::log;
    using EditorTest::posted;
};

const EdgeCase kCases[] = {
    {"NewGraphicHasTheStartingLookAndDictionary",
     [](EditorTest&) {
         auto g = std::make_shared<Xelo4Rectangle>();
         EXPECT_EQ(g->bounds(), (GraphicRect{0, 0, 1, 1}));
         EXPECT_FALSE(g->drawsFill());
         EXPECT_TRUE(g->drawsStroke());
         EXPECT_EQ(g->strokeColor(), Color::black());
         EXPECT_EQ(g->strokeLineWidth(), 1.0f);
         Dictionary d = *g->propertyListRepresentation().dictionary();
         Dictionary expected{{"Class", "Rectangle"},     {"Bounds", "{{0, 0}, {1, 1}}"},
                             {"DrawsFill", "NO"},        {"FillColor", encodeColor(Color::white())},
                             {"DrawsStroke", "YES"},     {"StrokeColor", encodeColor(Color::black())},
                             {"StrokeLineWidth", "1.00"}};
         EXPECT_EQ(d, expected);
         EXPECT_EQ(windowColor, Color::white());  // initialisation sets the fill colour
     }},
    {"SettingTheSameBoundsRegistersNoUndoAndPostsNothing",
     [](EditorTest& t) {
         auto g = std::make_shared<Xelo4Rectangle>();
         InDocument in(g);
         g->setBounds({10, 20, 30, 40});
         EXPECT_TRUE(in.undo().canUndo());
         in.undo().removeAllActions();
         static_cast<GraphicEdgeCases&>(t).clearPosted();
         g->setBounds({10, 20, 30, 40});
         EXPECT_FALSE(in.undo().canUndo());
         EXPECT_EQ(static_cast<GraphicEdgeCases&>(t).posted(Xelo4GraphicDidChangeNotification), 0);
     }},
    {"ADragIsAtMostOneUndoStep",
     [](EditorTest& t) {
         auto& test = static_cast<GraphicEdgeCases&>(t);
         auto g = std::make_shared<Xelo4Rectangle>();
         InDocument in(g);
         g->setBounds({10, 10, 20, 20});
         in.undo().removeAllActions();
         g->startBoundsManipulation();
         g->moveBy(5, 5);
         g->moveBy(-5, -5);
         g->stopBoundsManipulation();
         EXPECT_FALSE(in.undo().canUndo()) << "a drag back to the start leaves no step";
         test.clearPosted();
         g->startBoundsManipulation();
         g->resizeByMovingKnob(LowerRightKnob, {50, 60});
         g->moveBy(3, 4);
         EXPECT_EQ(test.posted(Xelo4GraphicDidChangeNotification), 0) << "silent while dragging";
         g->stopBoundsManipulation();
         EXPECT_EQ(test.posted(Xelo4GraphicDidChangeNotification), 2) << "one pair when it ends";
         EXPECT_EQ(g->bounds(), (GraphicRect{13, 14, 40, 50}));
         in.undo().undo();
         EXPECT_EQ(g->bounds(), (GraphicRect{10, 10, 20, 20}));
         EXPECT_FALSE(in.undo().canUndo());
     }},
    {"ReadingTheBoundsWhileDraggingPostsWaterfallUpdates",
     [](EditorTest& t) {
         auto& test = static_cast<GraphicEdgeCases&>(t);
         auto g = std::make_shared<Xelo4Rectangle>();
         (void)g->bounds();
         g->startBoundsManipulation();
         (void)g->bounds();
         (void)g->bounds();
         EXPECT_EQ(test.posted(WaterfallBSupdateNotification), 2);
         AlwaysUpdateBSX = 1;  // the window's timer posts instead
         (void)g->bounds();
         EXPECT_EQ(test.posted(WaterfallBSupdateNotification), 2);
         g->stopBoundsManipulation();
     }},
    {"KnobsFlipWhenDraggedPastTheOppositeEdge",
     [](EditorTest&) {
         struct Row {
             int knob;
             platform::Point to;
             int knobAfter;
             GraphicRect bounds;
             bool flippedH, flippedV;
         };
         const Row rows[] = {
             {UpperRightKnob, {0, 10}, UpperLeftKnob, {0, 10, 10, 20}, true, false},
             {LowerRightKnob, {0, 0}, UpperLeftKnob, {0, 0, 10, 10}, true, true},
             {MiddleLeftKnob, {70, 15}, MiddleRightKnob, {50, 10, 20, 20}, true, false},
             {LowerMiddleKnob, {99, 0}, UpperMiddleKnob, {10, 0, 40, 10}, false, true},
             {LowerRightKnob, {10, 10}, LowerRightKnob, {10, 10, 0, 0}, false, false},  // 0 is no flip
         };
         for (const Row& row : rows) {
             auto image = std::make_shared<Xelo4Image>();
             image->setBounds({10, 10, 40, 20});
             EXPECT_EQ(image->resizeByMovingKnob(row.knob, row.to), row.knobAfter) << row.knob;
             EXPECT_EQ(image->bounds(), row.bounds) << row.knob;
             EXPECT_EQ(image->flippedHorizontally(), row.flippedH) << row.knob;
             EXPECT_EQ(image->flippedVertically(), row.flippedV) << row.knob;
         }
         EXPECT_EQ(Xelo4Graphic::flipKnob(NoKnob, true), NoKnob);
         EXPECT_EQ(Xelo4Graphic::flipKnob(UpperMiddleKnob, true), UpperMiddleKnob);
         EXPECT_EQ(Xelo4Graphic::flipKnob(MiddleLeftKnob, false), MiddleLeftKnob);
     }},
    {"OnATinyGraphicTheLowestKnobWins",
     [](EditorTest&) {
         auto g = std::make_shared<Xelo4Rectangle>();
         g->setBounds({0, 0, 4, 4});
         EXPECT_EQ(g->knobUnderPoint({2, 2}), UpperLeftKnob);
         EXPECT_EQ(g->knobUnderPoint({4, 4}), MiddleRightKnob);  // past knob 1 to 4's squares
         EXPECT_EQ(g->knobUnderPoint({20, 20}), NoKnob);
         EXPECT_EQ(Xelo4Graphic::knobRect({0, 0, 10, 20}, LowerMiddleKnob), (GraphicRect{2, 17, 6, 6}));
     }},
    {"LineWidthsBelowZeroSwitchTheStrokeOff",
     [](EditorTest&) {
         struct Row {
             float width, stored;
             bool stroke, undoable;
         };
         for (Row row : {Row{-2, 0, false, true}, Row{0, 0, true, true}, Row{1.0f, 1.0f, true, false}}) {
             auto g = std::make_shared<Xelo4Rectangle>();
             InDocument in(g);
             asOneStep(in.undo(), [&] { g->setStrokeLineWidth(row.width); });
             EXPECT_EQ(g->strokeLineWidth(), row.stored) << row.width;
             EXPECT_EQ(g->drawsStroke(), row.stroke) << row.width;
             EXPECT_EQ(in.undo().canUndo(), row.undoable) << row.width;
             in.undo().undo();
             EXPECT_EQ(g->strokeLineWidth(), 1.0f);
             EXPECT_TRUE(g->drawsStroke());
         }
     }},
    {"TheSameFillColourRegistersNoColourUndoButSwitchesTheFillOn",
     [](EditorTest&) {
         auto g = std::make_shared<Xelo4Circle>();
         InDocument in(g);
         asOneStep(in.undo(), [&] { g->setFillColor(Color::white()); });
         EXPECT_TRUE(g->drawsFill());
         in.undo().undo();
         EXPECT_FALSE(g->drawsFill());
         EXPECT_EQ(g->fillColor(), Color::white());
         EXPECT_FALSE(in.undo().canUndo());
         g->setFillColor(std::nullopt);
         EXPECT_FALSE(g->drawsFill());
         EXPECT_FALSE(g->propertyListRepresentation().find("FillColor"));
     }},
    {"ClassNamesAreFoundShortOrFull",
     [](EditorTest&) {
         struct Row {
             const char* stored;
             const char* found;  // null: no graphic
         };
         const Row rows[] = {{"Rectangle", "Xelo4Rectangle"},
                             {"Xelo4Rectangle", "Xelo4Rectangle"},
                             {"Circle", "Xelo4Circle"},
                             {"Line", "Xelo4Line"},
                             {"TextArea", "Xelo4TextArea"},
                             {"Image", "Xelo4Image"},
                             {"RawwaveWindow", "Xelo4RawwaveWindow"},
                             {"BargraphWindow", "Xelo4BargraphWindow"},
                             {"WaterFallWindow", "Xelo4WaterFallWindow"},
                             {"WaterFallBSWindow", "Xelo4WaterFallBSWindow"},
                             {"Graphic", "Xelo4Graphic"},
                             {"DrawDocument", nullptr},
                             {"NSObject", nullptr},
                             {"", nullptr}};
         for (const Row& row : rows) {
             auto g = fromDictionary({{"Class", row.stored}});
             if (!row.found) {
                 EXPECT_FALSE(g) << row.stored;
                 continue;
             }
             ASSERT_TRUE(g) << row.stored;
             EXPECT_EQ(g->graphicType(), row.found);
         }
         EXPECT_FALSE(fromDictionary({{"Bounds", "{{0, 0}, {5, 5}}"}}));
         EXPECT_FALSE(fromDictionary({{"Class", platform::Data("Rectangle", 9)}}));
     }},
    {"ADictionaryOfClassAndBoundsOnlyKeepsTheDefaults",
     [](EditorTest&) {
         auto g = fromDictionary({{"Class", "Rectangle"}, {"Bounds", "{{5.5, 6}, {7, 8}}"}});
         ASSERT_TRUE(g);
         EXPECT_EQ(g->bounds(), (GraphicRect{5.5, 6, 7, 8}));
         EXPECT_FALSE(g->drawsFill());
         EXPECT_EQ(g->fillColor(), Color::white());
         EXPECT_TRUE(g->drawsStroke());
         EXPECT_EQ(g->strokeLineWidth(), 1.0f);
     }},
    {"StoredFlagsWinOverTheColoursAndWidthLoadedBeforeThem",
     [](EditorTest&) {
         auto g = fromDictionary({{"Class", "Circle"},
                                  {"FillColor", encodeColor({1, 0, 0, 1})},
                                  {"DrawsFill", "NO"},
                                  {"StrokeLineWidth", "2.50"},
                                  {"DrawsStroke", "NO"}});
         EXPECT_EQ(g->fillColor(), (Color{1, 0, 0, 1}));
         EXPECT_FALSE(g->drawsFill());
         EXPECT_EQ(g->strokeLineWidth(), 2.5f);
         EXPECT_FALSE(g->drawsStroke());
         auto noNumber =
             fromDictionary({{"Class", "Circle"}, {"StrokeLineWidth", "wide"}, {"DrawsStroke", "NO"}});
         EXPECT_EQ(noNumber->strokeLineWidth(), 0.0f);
         auto wrongKinds =
             fromDictionary({{"Class", "Circle"}, {"FillColor", "red"}, {"DrawsFill", platform::Data()}});
         EXPECT_EQ(wrongKinds->fillColor(), Color::white());
         EXPECT_FALSE(wrongKinds->drawsFill());
     }},
    {"CopiesLookTheSameAndBelongToNoDocument",
     [](EditorTest&) {
         auto rectangle = std::make_shared<Xelo4Rectangle>();
         InDocument in(rectangle);
         rectangle->setStrokeLineWidth(3);
         rectangle->setDrawsStroke(false);
         rectangle->setBounds({1, 2, 3, 4});
         auto copy = rectangle->copy();
         EXPECT_EQ(copy->graphicType(), "Xelo4Rectangle");
         EXPECT_FALSE(copy->drawsStroke());
         EXPECT_EQ(copy->strokeLineWidth(), 3.0f);
         EXPECT_EQ(copy->document(), nullptr);
         EXPECT_EQ(copy->propertyListRepresentation(), rectangle->propertyListRepresentation());

         auto line = std::make_shared<Xelo4Line>();
         line->setStartsAtLowerLeft(true);
         EXPECT_TRUE(std::dynamic_pointer_cast<Xelo4Line>(line->copy())->startsAtLowerLeft());

         auto image = std::make_shared<Xelo4Image>();
         image->setImage(pictureFromPixels(gradientPicture(3, 2)));
         image->setFlippedVertically(true);
         auto imageCopy = std::dynamic_pointer_cast<Xelo4Image>(image->copy());
         EXPECT_EQ(imageCopy->image(), image->image()) << "the copy shares the picture";
         EXPECT_TRUE(imageCopy->flippedVertically());

         auto text = std::make_shared<Xelo4TextArea>();
         text->setContents(platform::AttributedString("styled", {"Times", 20, Color{0, 0, 1, 1}}));
         auto textCopy = std::dynamic_pointer_cast<Xelo4TextArea>(text->copy());
         EXPECT_NE(&textCopy->contents(), &text->contents());
         EXPECT_EQ(textCopy->contents().attributedString(), text->contents().attributedString());

         auto window = std::make_shared<Xelo4WaterFallBSWindow>();
         EXPECT_TRUE(std::dynamic_pointer_cast<Xelo4WaterFallBSWindow>(window->copy()));
     }},
    {"OrientationSwapsWidthAndHeightOrAnswersAnError",
     [](EditorTest&) {
         auto r = std::make_shared<Xelo4Rectangle>();
         r->setBounds({5, 6, 40, 100});
         EXPECT_EQ(r->orientation(), kXelo4OrientationPortrait);
         EXPECT_EQ(replyError([&] { r->setOrientation(kXelo4OrientationLandscape); }), std::nullopt);
         EXPECT_EQ(r->bounds(), (GraphicRect{5, 6, 100, 40}));
         EXPECT_EQ(replyError([&] { r->setOrientation(kXelo4OrientationLandscape); }), std::nullopt);
         EXPECT_EQ(replyError([&] { r->setOrientation(kXelo4OrientationSquare); }), kXelo4CannotMakeSquare);
         EXPECT_EQ(r->bounds(), (GraphicRect{5, 6, 100, 40}));
         EXPECT_EQ(replyError([&] { r->setOrientation(fourCharCode("diag")); }), platform::errAECoercionFail);
         r->setBounds({5, 6, 50, 50});
         EXPECT_EQ(r->orientation(), kXelo4OrientationSquare);
         EXPECT_EQ(replyError([&] { r->setOrientation(kXelo4OrientationPortrait); }), std::nullopt);
         EXPECT_EQ(r->bounds(), (GraphicRect{5, 6, 50, 50}));
         r->setOrientation(fourCharCode("diag"));  // no script is waiting: nothing to report to
     }},
    {"RotationTurnsAboutTheCentreByQuarterTurns",
     [](EditorTest&) {
         struct Row {
             platform::Value degrees;
             GraphicRect after;
             int error;
         };
         const GraphicRect start{10, 20, 40, 100};
         const Row rows[] = {{90LL, {-20, 50, 100, 40}, 0},
                             {-90LL, {-20, 50, 100, 40}, 0},
                             {450.0, {-20, 50, 100, 40}, 0},
                             {180LL, start, 0},
                             {-360LL, start, 0},
                             {45LL, start, kXelo4NotQuarterTurn},
                             {std::string("90"), start, 0}};
         for (const Row& row : rows) {
             auto r = std::make_shared<Xelo4Rectangle>();
             r->setBounds(start);
             platform::ScriptCommand command;
             command.evaluatedArguments["byDegrees"] = row.degrees;
             EXPECT_EQ(&r->rotate(command), r.get());
             EXPECT_EQ(r->bounds(), row.after);
             EXPECT_EQ(command.scriptErrorNumber, row.error);
         }
         windowSetupActive = 0;
         auto r = std::make_shared<Xelo4Rectangle>();
         platform::ScriptCommand turn;
         turn.evaluatedArguments["byDegrees"] = 90LL;
         r->rotate(turn);
         EXPECT_EQ(windowSetupActive, 4) << "each step counts for the window set-up";
     }},
    {"NaturalSizes",
     [](EditorTest& t) {
         auto& log = static_cast<GraphicEdgeCases&>(t).log;
         struct Row {
             std::shared_ptr<Xelo4Graphic> graphic;
             GraphicRect before, after;
             bool trace;
         };
         const Row rows[] = {
             {std::make_shared<Xelo4Rectangle>(), {1, 2, 30, 80}, {1, 2, 30, 30}, true},
             {std::make_shared<Xelo4Rectangle>(), {1, 2, 30, 30}, {1, 2, 30, 30}, true},
             {std::make_shared<Xelo4Circle>(), {1, 2, 30, 80}, {1, 2, 30, 30}, false},
             {std::make_shared<Xelo4Circle>(), {1, 2, 80, 30}, {1, 2, 30, 30}, false},
             {std::make_shared<Xelo4RawwaveWindow>(), {1, 2, 30, 50}, {1, 2, 30, 30}, true},
             {std::make_shared<Xelo4BargraphWindow>(), {1, 2, 50, 30}, {1, 2, 30, 30}, true},
             {std::make_shared<Xelo4WaterFallWindow>(), {1, 2, 40, 40}, {1, 2, 40, 40}, true},
             {std::make_shared<Xelo4Image>(), {1, 2, 40, 40}, {1, 2, 10, 10}, false},
             {std::make_shared<Xelo4Line>(), {1, 2, 40, 70}, {1, 2, 40, 70}, false},
         };
         for (const Row& row : rows) {
             row.graphic->setBounds(row.before);
             log.clear();
             row.graphic->makeNaturalSize();
             EXPECT_EQ(row.graphic->bounds(), row.after) << row.graphic->graphicType();
             EXPECT_EQ(log.text() == "makeNaturalSizeRectangle \n", row.trace) << row.graphic->graphicType();
         }
         EXPECT_FALSE(std::make_shared<Xelo4Line>()->hasNaturalSize());
         auto image = std::make_shared<Xelo4Image>();
         image->setImage(pictureFromPixels(gradientPicture(120, 80)));
         image->setFlippedHorizontally(true);
         image->makeNaturalSize();
         EXPECT_EQ(image->bounds(), (GraphicRect{0, 0, 120, 80}));
         EXPECT_FALSE(image->flippedHorizontally());
     }},
    {"LinesAreHitNearTheirDiagonal",
     [](EditorTest&) {
         struct Row {
             GraphicRect bounds;
             bool lowerLeft;
             float width;
             platform::Point at;
             bool hit;
         };
         const Row rows[] = {
             {{0, 0, 100, 50}, false, 1, {50, 26}, true}, {{0, 0, 100, 50}, false, 1, {50, 28}, false},
             {{0, 0, 100, 50}, true, 1, {50, 24}, true},  {{0, 0, 100, 50}, true, 1, {50, 28}, false},
             {{10, 0, 0, 60}, false, 4, {14, 5}, true},   {{10, 0, 0, 60}, false, 4, {14.5, 5}, false},
         };
         for (const Row& row : rows) {
             auto line = std::make_shared<Xelo4Line>();
             line->setBounds(row.bounds);
             line->setStartsAtLowerLeft(row.lowerLeft);
             line->setStrokeLineWidth(row.width);
             EXPECT_EQ(line->hitTest(row.at, false), row.hit) << row.at.x << "," << row.at.y;
         }
         auto line = std::make_shared<Xelo4Line>();
         line->setBounds({0, 0, 100, 50});
         EXPECT_EQ(line->knobMask(), 0x102u);
         EXPECT_FALSE(line->hitTest({97.5, 52.5}, false));
         EXPECT_TRUE(line->hitTest({97.5, 52.5}, true)) << "on the end knob of the selected line";
     }},
    {"ShapesAreHitInTheirArea",
     [](EditorTest&) {
         auto rectangle = std::make_shared<Xelo4Rectangle>();
         rectangle->setBounds({0, 0, 100, 100});
         EXPECT_TRUE(rectangle->hitTest({50, 50}, false)) << "no fill, still hit inside";
         auto circle = std::make_shared<Xelo4Circle>();
         circle->setBounds({0, 0, 100, 100});
         EXPECT_TRUE(circle->hitTest({50, 50}, false));
         EXPECT_FALSE(circle->hitTest({5, 5}, false));
         EXPECT_TRUE(circle->hitTest({1, 1}, true)) << "a knob of the selected circle";
         auto plain = std::make_shared<Xelo4Image>();
         plain->setBounds({0, 0, 10, 10});
         EXPECT_TRUE(plain->hitTest({9, 9}, false));
         EXPECT_FALSE(plain->hitTest({10, 10}, false));
     }},
    {"TheImageCacheIsRebuiltOnlyWhenItMustBe",
     [](EditorTest&) {
         auto image = std::make_shared<Xelo4Image>();
         PicturePtr picture = pictureFromPixels(gradientPicture(120, 80));
         image->setImage(picture);
         image->makeNaturalSize();
         EXPECT_EQ(image->transformedImage().get(), &picture->drawable()) << "no copy at its own size";
         image->flipHorizontally();
         auto mirrored = image->transformedImage();
         ASSERT_NE(mirrored.get(), &picture->drawable());
         EXPECT_EQ(mirrored->pixels().at(0, 0), picture->pixels.at(119, 0));
         image->flipHorizontally();
         EXPECT_EQ(image->transformedImage().get(), &picture->drawable());
         image->setBounds({0, 0, 60, 40});
         auto scaled = image->transformedImage();
         EXPECT_EQ(scaled->width(), 60);
         image->moveBy(10, 10);
         EXPECT_EQ(image->transformedImage(), scaled) << "moving keeps the cache";
         image->setBounds({10, 10, 0, 40});
         EXPECT_FALSE(image->transformedImage()) << "nothing to draw in empty bounds";
     }},
    {"TextAreasKeepTheirMinimumSize",
     [](EditorTest&) {
         auto text = std::make_shared<Xelo4TextArea>();
         EXPECT_EQ(text->bounds(), (GraphicRect{0, 0, 10, 15}));
         text->setBounds({5, 5, 2, 3});
         EXPECT_EQ(text->bounds(), (GraphicRect{5, 5, 10, 15}));
         text->setBounds({100, 100, 50, 50});
         EXPECT_EQ(text->resizeByMovingKnob(LowerRightKnob, {0, 0}), LowerRightKnob) << "no flip";
         EXPECT_EQ(text->bounds(), (GraphicRect{100, 100, 10, 15}));
         EXPECT_EQ(text->resizeByMovingKnob(UpperLeftKnob, {500, 500}), UpperLeftKnob);
         EXPECT_EQ(text->bounds(), (GraphicRect{100, 100, 10, 15}));
         EXPECT_EQ(text->requiredSize(1000), (platform::Size{10, 15}));
         // Beyond the page the maximum size is still the minimum (the page is 468 x 612).
         text->setBounds({2000, 3000, 10, 15});
         EXPECT_EQ(text->maxSize(), (platform::Size{10, 15}));
         text->setBounds({68, 12, 10, 15});
         EXPECT_EQ(text->maxSize(), (platform::Size{468 - 68 - 36, 612 - 12 - 36}));
     }},
    {"SetContentsIsOneUndoStep",
     [](EditorTest&) {
         auto text = std::make_shared<Xelo4TextArea>();
         InDocument in(text);
         platform::AttributedString styled("bold words", {"Helvetica-Bold", 18, Color{1, 0, 0, 1}});
         text->setContents(styled);
         in.undo().removeAllActions();
         text->setContents(std::string_view("plain"));
         EXPECT_EQ(text->contents().string(), "plain");
         EXPECT_EQ(text->contents().attributedString().runs()[0].attributes.fontName, "Helvetica-Bold");
         in.undo().undo();
         EXPECT_EQ(text->contents().attributedString(), styled);
         EXPECT_FALSE(in.undo().canUndo());
         text->setContents(text->contents());  // its own storage: nothing
         EXPECT_FALSE(in.undo().canUndo());
     }},
    {"AChangeRedrawsNotifiesAndMarksTheCanvas",
     [](EditorTest& t) {
         auto& test = static_cast<GraphicEdgeCases&>(t);
         auto g = std::make_shared<Xelo4Circle>();
         InDocument in(g);
         std::vector<GraphicPtr> redrawn;
         in.document.windowControllers().push_back(
             {true, 1, [&](const GraphicPtr& p) { redrawn.push_back(p); }, {}});
         test.clearPosted();
         moveByX = 0;
         g->setDrawsFill(true);
         EXPECT_EQ(test.posted(Xelo4GraphicDidChangeNotification), 1);
         EXPECT_EQ(moveByX, 1);
         ASSERT_EQ(redrawn.size(), 1u);
         EXPECT_EQ(redrawn[0], g);
     }},
    {"AScriptedFillColourReachesTheWindowItAddressed",
     [](EditorTest&) {
         auto g = std::make_shared<Xelo4RawwaveWindow>();
         graphicWindowClass = 3;
         graphicWindowClassActive = 1;
         fillColorChanged = 0;
         g->setFillColor(Color{0, 0.5, 0, 1});
         EXPECT_EQ(windowColor, (Color{0, 0.5, 0, 1}));
         EXPECT_EQ(fillColorChanged, 1);
         EXPECT_EQ(graphicWindowClassActive, 0);
         EXPECT_EQ(analysisWindowColors()[2].changed, 1);
         EXPECT_EQ(analysisWindowColors()[2].count, 3);
         EXPECT_EQ(analysisWindowColors()[0].changed, 0);
         graphicWindowClass = 9;  // no such window: nothing is handed over, the mark is used up
         graphicWindowClassActive = 1;
         g->setFillColor(Color{0, 0, 0.5, 1});
         EXPECT_EQ(graphicWindowClassActive, 0);
     }},
    {"ScriptedPositionAndSizeCountForTheWindowSetUp",
     [](EditorTest&) {
         auto g = std::make_shared<Xelo4BargraphWindow>();
         g->setXPosition(10);
         g->setYPosition(20);
         g->setWidth(300);
         g->setHeight(-5);  // stored as it is
         EXPECT_EQ(g->bounds(), (GraphicRect{10, 20, 300, -5}));
         EXPECT_EQ(setXPositionX, 10);
         EXPECT_EQ(setYPositionX, 20);
         EXPECT_EQ(setWidthX, 300);
         EXPECT_EQ(setHeightX, -5);
         EXPECT_EQ(windowSetupActive, 4);
         EXPECT_EQ(g->xPosition(), 10);
         EXPECT_EQ(g->height(), -5);
     }},
    {"WindowGraphicsTakeOnlyTheEightChannelCodes",
     [](EditorTest&) {
         auto g = std::make_shared<Xelo4WaterFallWindow>();
         graphicWindowClass = 2;
         EXPECT_EQ(replyError([&] { g->setBrainChannel(fourCharCode("bcpa")); }),
                   platform::errAECoercionFail);
         EXPECT_EQ(replyError([&] { g->setBrainChannel(fourCharCode("bcca")); }), std::nullopt);
         EXPECT_EQ(graphicWindowClass, 2) << "the pending window kind is neither used nor cleared";
         EXPECT_EQ(g->windowKind(), 3);
         g->setBounds({200, 10, 20, 100});
         EXPECT_EQ(g->brainChannel(), fourCharCode("bcha"));
         g->setBounds({151, 10, 20, 100});
         EXPECT_EQ(g->brainChannel(), fourCharCode("bccb"));
         auto path = g->bezierPath();
         ASSERT_TRUE(path);
         EXPECT_EQ(path->shape, GraphicPath::Shape::Rectangle);
     }},
    {"ACreationDragSizesTheNewGraphic",
     [](EditorTest&) {
         TestCanvas canvas;
         auto click = std::make_shared<Xelo4Rectangle>();
         canvas.releaseAt(40, 50);
         EXPECT_FALSE(
             click->createWithEvent(TestCanvas::mouse(platform::EventType::LeftMouseDown, 40, 50), canvas));
         EXPECT_EQ(click->bounds(), (GraphicRect{40, 50, 0, 0}));

         auto drag = std::make_shared<Xelo4Rectangle>();
         canvas.dragTo(60, 80);
         canvas.dragTo(10, 90);  // past the left edge: the knob becomes the lower left one
         canvas.releaseAt(20, 95);
         EXPECT_TRUE(
             drag->createWithEvent(TestCanvas::mouse(platform::EventType::LeftMouseDown, 40, 50), canvas));
         EXPECT_EQ(drag->bounds(), (GraphicRect{20, 50, 20, 45}));
         EXPECT_FALSE(drag->isManipulatingBounds());

         canvas.snaps = true;
         auto snapped = std::make_shared<Xelo4Circle>();
         canvas.releaseAt(29, 30);
         EXPECT_TRUE(
             snapped->createWithEvent(TestCanvas::mouse(platform::EventType::LeftMouseDown, 13, 21), canvas));
         EXPECT_EQ(snapped->bounds(), (GraphicRect{16, 24, 16, 8}));

         canvas.snaps = false;
         auto text = std::make_shared<Xelo4TextArea>();
         canvas.releaseAt(70, 80);
         EXPECT_TRUE(
             text->createWithEvent(TestCanvas::mouse(platform::EventType::LeftMouseDown, 70, 80), canvas));
         EXPECT_EQ(text->bounds(), (GraphicRect{70, 80, 10, 15}));
     }},
    {"ScriptsFindAGraphicByItsIndexInTheDocument",
     [](EditorTest&) {
         auto first = std::make_shared<Xelo4Rectangle>();
         auto second = std::make_shared<Xelo4Circle>();
         EXPECT_FALSE(first->objectSpecifier());
         Xelo4DrawDocument document;
         document.insertGraphic(second, 0);
         document.insertGraphic(first, 0);
         EXPECT_EQ(second->objectSpecifier(), (GraphicSpecifier{&document, "graphics", 1}));
         document.removeGraphic(first);
         EXPECT_FALSE(first->objectSpecifier()) << "its document no longer holds it";
         EXPECT_EQ(second->objectSpecifier()->index, 0u);
     }},
    {"RectFromPointsAndPerformEach",
     [](EditorTest&) {
         EXPECT_EQ(Xelo4RectFromPoints({30, 10}, {10, 40}), (GraphicRect{10, 10, 20, 30}));
         EXPECT_EQ(Xelo4RectFromPoints({7, 8}, {7, 8}), (GraphicRect{7, 8, 0, 0}));
         std::vector<int> sent;
         performWithEachObject(std::vector<int>{}, [&](int v) { sent.push_back(v); });
         EXPECT_TRUE(sent.empty());
         std::vector<int> shrinking{1, 2, 3};
         performWithEachObject(shrinking, [&](int v) {
             sent.push_back(v);
             shrinking.clear();  // the message may empty the collection it came from
         });
         EXPECT_EQ(sent, (std::vector<int>{1, 2, 3}));
     }},
};

}  // namespace

TEST_P(GraphicEdgeCases, Holds) { GetParam().check(*this); }

INSTANTIATE_TEST_SUITE_P(Graphics, GraphicEdgeCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
