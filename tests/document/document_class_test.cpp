#include <cmath>
#include <cstring>
#include <fstream>

#include "tests/document/document_fixture.h"

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "platform/quartz/drawing_export.h"

namespace {

GraphicPtr box(double x, double y = 0, double w = 10, double h = 10) {
    char bounds[128];
    std::snprintf(bounds, sizeof bounds, "{{%g, %g}, {%g, %g}}", x, y, w, h);
    return graphicWithPropertyListRepresentation(platform::PlistValue::Dictionary{{"Bounds", bounds}});
}

}  // namespace

TEST_F(DocumentTest, GraphicsArrayOperationsAreUndoable) {
    Xelo4DrawDocument document;
    auto a = box(0), b = box(1), c = box(2), d = box(3);
    document.setGraphics({a, b, c, d});
    document.undoManager().removeAllActions();

    document.moveGraphic(b, 3);
    EXPECT_EQ(document.graphics(), (Xelo4DrawDocument::Graphics{a, c, b, d}));
    document.undoManager().undo();
    EXPECT_EQ(document.graphics(), (Xelo4DrawDocument::Graphics{a, b, c, d}));

    document.moveGraphic(a, 0);  // its own index: nothing, no undo
    EXPECT_FALSE(document.undoManager().canUndo());
    document.moveGraphic(a, 4);
    EXPECT_EQ(document.graphics().back(), a);
    document.undoManager().undo();
    EXPECT_EQ(document.graphics().front(), a);

    document.removeGraphic(box(9));  // not in the drawing
    EXPECT_FALSE(document.undoManager().canUndo());

    document.setGraphics({d, c, b, a});
    EXPECT_EQ(document.graphics(), (Xelo4DrawDocument::Graphics{d, c, b, a}));
    document.undoManager().undo();
    EXPECT_EQ(document.graphics(), (Xelo4DrawDocument::Graphics{a, b, c, d}));

    document.removeGraphicAtIndex(1);
    document.undoManager().undo();
    EXPECT_EQ(document.graphics(), (Xelo4DrawDocument::Graphics{a, b, c, d}));
    document.updateChangeCount(2);
    EXPECT_FALSE(document.undoManager().canUndo());
}

TEST_F(DocumentTest, WindowControllersAreAskedToRedrawChangedGraphics) {
    Xelo4DrawDocument document;
    std::vector<GraphicPtr> redrawn;
    document.windowControllers().push_back({false, 0, {}, {}});
    document.windowControllers().push_back({true, 7, [&](const GraphicPtr& g) { redrawn.push_back(g); }, {}});
    EXPECT_EQ(document.appropriateWindowForDocModalOperations(), 7);
    auto g = box(1);
    document.insertGraphic(g, 0);
    EXPECT_EQ(redrawn, (std::vector<GraphicPtr>{g}));
}

TEST_F(DocumentTest, TimeTextsOfSampleCounts) {
    struct Case {
        int samples, speed;
        const char* text;
    };
    const Case cases[] = {{0, 256, "00:00:00.000"},
                          {921600, 256, "01:00:00.000"},
                          {123456, 256, "00:08:02.250"},
                          {360 * 3600 * 120, 120, "360:00:00.000"}};
    Xelo4DrawDocument document;
    for (const auto& c : cases) {
        SampleSpeed = c.speed;
        document.timeConvert(c.samples);
        EXPECT_EQ(RecordingFiledataTimelengthOpenTextStr, c.text);
    }
}

TEST_F(DocumentTest, ScriptedWindowFramesApplyOnlyWhenComplete) {
    Xelo4DrawDocument document;
    graphicWindowClass = 1;
    windowSetupActive = 3;
    document.doWindowSetup();
    EXPECT_EQ(windowSetupActive, 3);
    EXPECT_TRUE(calls.empty());
    windowSetupActive = 4;
    setXPositionX = 10, setYPositionX = 20, setWidthX = 20, setHeightX = 300;
    document.doWindowSetup();
    EXPECT_EQ(calls, (std::vector<std::string>{"frame:Rawwave:10,20,50,300"}));
    EXPECT_EQ(graphicWindowClass, 0);
    EXPECT_EQ(windowSetupActive, 0);

    calls.clear();
    graphicWindowClass = 0;
    windowSetupActive = 2;
    document.openGraphWindow();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(windowSetupActive, 0);
    graphicWindowClass = 3;
    windowSetupActive = 8;
    document.openGraphWindow();
    EXPECT_EQ(calls, (std::vector<std::string>{"frame:Spectrum2D:10,20,50,300", "showGraphWindow:3"}));
}

TEST_F(DocumentTest, TiffOfAnEmptyDrawingFailsButPdfDoesNot) {
    Xelo4DrawDocument document;
    DocumentError error;
    EXPECT_FALSE(document.dataOfType(NSTIFFPboardType, &error));
    EXPECT_EQ(error.code, 2);
    EXPECT_EQ(error.localizedDescription, "A TIFF image could not be made because it would be empty.");
    EXPECT_EQ(error.localizedFailureReason, "The TIFF image would be empty.");
    auto pdf = document.dataOfType(NSPDFPboardType, nullptr);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pdf->bytes()), 5), "%PDF-");
}

TEST_F(DocumentTest, TiffAndPdfCoverTheDrawingBounds) {
    Xelo4DrawDocument document;
    document.setGraphics({box(10, 10, 100, 40), box(200, 60, 20, 20)});
    GraphicRect r = Xelo4DrawDocument::drawingBoundsForGraphics(document.graphics());
    auto tiff = document.dataOfType(NSTIFFPboardType, nullptr);
    ASSERT_TRUE(tiff);
    auto image = platform::decodeTiff(*tiff);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, static_cast<int>(std::ceil(r.width)));
    EXPECT_EQ(image->height, static_cast<int>(std::ceil(r.height)));
    EXPECT_EQ(Xelo4DrawDocument::boundsForGraphics(document.graphics()), (GraphicRect{10, 10, 210, 70}));
    EXPECT_TRUE(Xelo4DrawDocument::boundsForGraphics({}).isEmpty());
}

TEST_F(DocumentTest, UnknownTypeFailsTheSave) {
    Xelo4DrawDocument document;
    DocumentError error;
    EXPECT_FALSE(document.dataOfType("public.jpeg", &error));
    EXPECT_NE(
        log.text().find("Invalid parameter not satisfying: [typeName isEqualToString:Xelo4DrawDocumentType]"),
        std::string::npos);
}

TEST_F(DocumentTest, ClearAndNewRunsOnlyAfterTheFileIsOnDisk) {
    record(30);
    auto before = channel(1, 0, 30);
    setBufferZeroNewBrainNoteAction = 1;
    warningAnswer = 1;
    Xelo4DrawDocument document;
    DocumentError error;
    EXPECT_FALSE(document.saveToFile((folder / "no-such-folder" / "note.xelo").string(),
                                     Xelo4DrawDocumentType, &error));
    EXPECT_EQ(error.domain, "Xelo4ErrorDomain");
    EXPECT_EQ(channel(1, 0, 30), before);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showWarning"), 0);
    EXPECT_EQ(setBufferZeroNewBrainNoteAction, 0);
    EXPECT_TRUE(scripts.empty());

    setBufferZeroNewBrainNoteAction = 1;
    std::string path = (folder / "note.xelo").string();
    ASSERT_TRUE(document.saveToFile(path, Xelo4DrawDocumentType, &error));
    EXPECT_EQ(channel(1, 0, 3), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(ploop, 0);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(
        scripts[0],
        "tell application  \"Xelo\"\nset myName to name of the first document\ntry\nclose document myName\n"
        "end try\nend tell");
    EXPECT_EQ(scripts[1], "tell application \"Xelo\"\nmake new document at the end of documents\nend tell");
    EXPECT_EQ(setBufferZeroNewBrainNoteAction, 0);
    // The file holds the recording as it was before the clearing.
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.openFile(path, Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(channel(1, 0, 30), before);
}

TEST_F(DocumentTest, CancelledClearingKeepsTheBuffersButStillMakesANewNote) {
    record(30);
    auto before = channel(1, 0, 30);
    setBufferZeroNewBrainNoteAction = 1;
    warningAnswer = 0;
    Xelo4DrawDocument document;
    ASSERT_TRUE(document.saveToFile((folder / "note.xelo").string(), Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(channel(1, 0, 30), before);
    EXPECT_EQ(ploop, 0);
    EXPECT_EQ(scripts.size(), 2u);
    EXPECT_EQ(setBufferZeroNewBrainNoteAction, 0);
}

TEST_F(DocumentTest, SavingOverAFileReplacesItWhole) {
    std::string path = (folder / "note.xelo").string();
    std::ofstream(path) << std::string(100000, 'x');
    Xelo4DrawDocument document;
    ASSERT_TRUE(document.saveToFile(path, Xelo4DrawDocumentType, nullptr));
    Xelo4DrawDocument reader;
    EXPECT_TRUE(reader.openFile(path, Xelo4DrawDocumentType, nullptr));
    EXPECT_FALSE(reader.openFile((folder / "absent").string(), Xelo4DrawDocumentType, nullptr));
}

TEST_F(DocumentTest, TextConversionsCutAtTheirLimits) {
    std::string longText(600, 'a');
    EXPECT_EQ(Xelo4DrawDocument::outputNSStringFromC(longText.c_str()).size(), 511u);
    EXPECT_EQ(Xelo4DrawDocument::outputNSStringFromC(nullptr), "");
    putoutCHAR(std::string(2000, 'm'));
    EXPECT_EQ(outCHAR.get().size(), 1023u);
    Xelo4DrawDocument::printNSString("name", "value");
    EXPECT_NE(log.text().find("name = value\n"), std::string::npos);
}
