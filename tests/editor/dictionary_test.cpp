// Graphics in brain notes: every class writes, reads and writes again to the same bytes;
// data another program wrote survives an open and a save; a note with every class opens
// and saves its drawing unchanged.
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/document/format.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/editor/Xelo4Image.h"
#include "desktop/editor/Xelo4TextArea.h"
#include "desktop/editor/shapes.h"
#include "desktop/editor/stored_values.h"
#include "desktop/editor/window_graphics.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/test_output.h"

namespace {

using platform::Color;
using Dictionary = platform::PlistValue::Dictionary;

std::string textOf(const Xelo4Graphic& g) { return platform::writePlist(g.propertyListRepresentation()); }

std::shared_ptr<Xelo4Graphic> reread(const Xelo4Graphic& g) {
    auto parsed = platform::parsePlist(textOf(g));
    return parsed ? Xelo4Graphic::graphicWithPropertyListRepresentation(*parsed) : nullptr;
}

// One graphic of every class, each with values away from the defaults.
std::vector<std::shared_ptr<Xelo4Graphic>> everyClass() {
    std::vector<std::shared_ptr<Xelo4Graphic>> all;
    auto base = std::make_shared<Xelo4Graphic>();
    base->setBounds({0.25, -3, 1e20, 7});
    all.push_back(base);
    auto rectangle = std::make_shared<Xelo4Rectangle>();
    rectangle->setBounds({40, 78, 19, 177});
    rectangle->setFillColor(Color{1, 1, 400.0 / 65535, 1});
    rectangle->setStrokeLineWidth(2.5f);
    all.push_back(rectangle);
    auto circle = std::make_shared<Xelo4Circle>();
    circle->setBounds({100.5, 20.125, 60, 40});
    circle->setStrokeColor(Color{0, 0, 0.5, 1});
    circle->setDrawsStroke(false);
    circle->setFillColor(Color{0.2, 0.6, 0.4, 0.5});
    circle->setDrawsFill(false);
    all.push_back(circle);
    auto line = std::make_shared<Xelo4Line>();
    line->setBounds({10, 300, 120, 0});
    line->setStartsAtLowerLeft(true);
    line->setStrokeLineWidth(-1);
    all.push_back(line);
    auto text = std::make_shared<Xelo4TextArea>();
    platform::AttributedString styled("Alpha band ", {"Helvetica", 12, std::nullopt});
    styled.append("rises \xc2\xb5V", {"Times-Bold", 18, Color{0.8, 0, 0, 1}});
    text->setContents(styled);
    text->setBounds({200, 320, 140, 36});
    all.push_back(text);
    auto image = std::make_shared<Xelo4Image>();
    image->setImage(pictureFromPixels(gradientPicture(5, 4)));
    image->setBounds({220, 40, 64, 48});
    image->setFlippedVertically(true);
    all.push_back(image);
    all.push_back(std::make_shared<Xelo4RawwaveWindow>());
    all.push_back(std::make_shared<Xelo4BargraphWindow>());
    all.push_back(std::make_shared<Xelo4WaterFallWindow>());
    auto bs = std::make_shared<Xelo4WaterFallBSWindow>();
    bs->setFillColor(Color{0.1, 0.1, 0.3, 1});
    all.push_back(bs);
    return all;
}

class Dictionaries : public EditorTest {};

}  // namespace

TEST_F(Dictionaries, EveryClassWritesReadsAndWritesTheSameBytes) {
    for (const auto& g : everyClass()) {
        auto again = reread(*g);
        ASSERT_TRUE(again) << g->graphicType();
        EXPECT_EQ(again->graphicType(), g->graphicType());
        EXPECT_EQ(textOf(*again), textOf(*g)) << g->graphicType();
        EXPECT_EQ(again->bounds(), g->bounds()) << g->graphicType();
    }
}

TEST_F(Dictionaries, ValuesReadBackAsTheyWere) {
    auto all = everyClass();
    auto text = std::dynamic_pointer_cast<Xelo4TextArea>(reread(*all[4]));
    EXPECT_EQ(text->contents().attributedString(),
              std::dynamic_pointer_cast<Xelo4TextArea>(all[4])->contents().attributedString());
    auto image = std::dynamic_pointer_cast<Xelo4Image>(reread(*all[5]));
    ASSERT_TRUE(image->image());
    EXPECT_EQ(image->image()->pixels.pixels, gradientPicture(5, 4).pixels);
    EXPECT_TRUE(image->flippedVertically());
    auto line = std::dynamic_pointer_cast<Xelo4Line>(reread(*all[3]));
    EXPECT_TRUE(line->startsAtLowerLeft());
    EXPECT_FALSE(line->drawsStroke());
    EXPECT_EQ(textOf(*all[0]).find("{{0.25, -3}, {1e+20, 7}}") != std::string::npos, true) << textOf(*all[0]);
    EXPECT_EQ(*all[1]->propertyListRepresentation().find("StrokeLineWidth")->string(), "2.50");
}

TEST_F(Dictionaries, DataWrittenElsewhereIsKeptUntilItsValueIsEdited) {
    const platform::Data foreign("\x04\x0btypedstream\x81\xe8\x03", 16);
    Dictionary d{{"Class", "TextArea"},    {"FillColor", foreign}, {"DrawsFill", "YES"},
                 {"StrokeColor", foreign}, {"Text", foreign},      {"Bounds", "{{1, 2}, {30, 40}}"}};
    auto text = std::dynamic_pointer_cast<Xelo4TextArea>(
        Xelo4Graphic::graphicWithPropertyListRepresentation(platform::PlistValue(d)));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->fillColor(), Color::white()) << "the value of init stays";
    EXPECT_EQ(text->strokeColor(), Color::black());
    EXPECT_EQ(text->contents().length(), 0u);
    Dictionary written = *text->propertyListRepresentation().dictionary();
    EXPECT_EQ(written.at("FillColor"), platform::PlistValue(foreign));
    EXPECT_EQ(written.at("StrokeColor"), platform::PlistValue(foreign));
    EXPECT_EQ(written.at("Text"), platform::PlistValue(foreign));
    auto copy = text->copy();
    EXPECT_EQ(copy->propertyListRepresentation(), text->propertyListRepresentation())
        << "copies keep them too";

    text->setFillColor(Color{0, 1, 0, 1});
    text->contents().replaceCharacters(0, 0, "typed");
    written = *text->propertyListRepresentation().dictionary();
    EXPECT_EQ(written.at("FillColor"), platform::PlistValue(encodeColor({0, 1, 0, 1})));
    EXPECT_EQ(written.at("StrokeColor"), platform::PlistValue(foreign)) << "not edited";
    EXPECT_EQ(written.at("Text"),
              platform::PlistValue(encodeStyledText(text->contents().attributedString())));

    Dictionary picture{{"Class", "Image"}, {"Image", foreign}};
    auto image = std::dynamic_pointer_cast<Xelo4Image>(
        Xelo4Graphic::graphicWithPropertyListRepresentation(platform::PlistValue(picture)));
    EXPECT_FALSE(image->image());
    EXPECT_EQ(image->propertyListRepresentation().find("Image")->data()->length(), foreign.length());
    image->setImage(pictureFromPixels(gradientPicture(2, 2)));
    EXPECT_EQ(*image->propertyListRepresentation().find("Image")->data(), image->image()->stored);
}

TEST_F(Dictionaries, StoredFormsRefuseWhatTheyDoNotHold) {
    EXPECT_EQ(decodeColor(encodeColor({0.1, 0.2, 0.3, 0.4})), (Color{0.1, 0.2, 0.3, 0.4}));
    platform::Data color = encodeColor({1, 1, 1, 1});
    std::vector<uint8_t> longer(color.bytes(), color.bytes() + color.length());
    longer.push_back(0);
    EXPECT_FALSE(decodeColor(platform::Data(longer)));
    EXPECT_FALSE(decodeColor(platform::Data(color.bytes(), color.length() - 1)));
    EXPECT_FALSE(decodeColor(platform::Data("XTXT", 4)));

    platform::AttributedString text("ab", {});
    platform::Data good = encodeStyledText(text);
    EXPECT_EQ(decodeStyledText(good), text);
    std::vector<uint8_t> bytes(good.bytes(), good.bytes() + good.length());
    auto broken = bytes;
    broken[9] = 0xff;  // the text is no UTF-8
    EXPECT_FALSE(decodeStyledText(platform::Data(broken)));
    broken = bytes;
    broken[14] = 9;  // a run longer than the text
    EXPECT_FALSE(decodeStyledText(platform::Data(broken)));
    EXPECT_FALSE(decodeStyledText(platform::Data(bytes.data(), bytes.size() - 3)));
    EXPECT_FALSE(decodePicture(platform::Data("not a picture", 13)));
}

TEST_F(Dictionaries, HostileBoundsAndWidthsReadAsNumbers) {
    auto g = Xelo4Graphic::graphicWithPropertyListRepresentation(platform::PlistValue(Dictionary{
        {"Class", "Rectangle"}, {"Bounds", "{{-inf, -nan}, {1e300, 5}}"}, {"StrokeLineWidth", "inf"}}));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->bounds(), (GraphicRect{0, 0, FLT_MAX, 5}));
    EXPECT_EQ(g->strokeLineWidth(), 0.0f);
    EXPECT_EQ(reread(*g)->propertyListRepresentation(), g->propertyListRepresentation());
}

// ---- a whole brain note ----------------------------------------------------------------------

class BrainNote : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        folder = testFolder("editor");
        resetDocumentHooks();
        documentHooks().backupsFolder = [this] { return folder.string(); };
        documentHooks().preferencesFolder = [this] { return folder.string(); };
        setOpenBrainDataOnlyActionX = 1;  // the drawing and the recording, no settings
    }
    void TearDown() override {
        setOpenBrainDataOnlyActionX = 0;
        resetDocumentHooks();
        AMSerialPort::sharedAMSerialPort().initMalloc(0);
        std::filesystem::remove_all(folder);
        EditorTest::TearDown();
    }
    static platform::PlistValue readFixture(const std::string& name, std::string& bytes) {
        std::ifstream in(std::string(XELO_SOURCE_DIR) + "/tests/editor/fixtures/" + name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        bytes = all.str();
        auto value = platform::parsePlist(bytes);
        return value ? *value : platform::PlistValue();
    }
    std::filesystem::path folder;
};

TEST_F(BrainNote, EveryClassOpensAndSavesUnchanged) {
    std::string bytes;
    platform::PlistValue note = readFixture("every-class.brainnote", bytes);
    const platform::PlistValue* list = note.find("Xelo4graphicsList");
    ASSERT_TRUE(list && list->array());

    Xelo4DrawDocument document;
    DocumentError error;
    ASSERT_TRUE(
        document.readFromData(platform::Data(bytes.data(), bytes.size()), Xelo4DrawDocumentType, &error))
        << error.localizedDescription;
    const char* classes[] = {"Xelo4Rectangle",      "Xelo4Circle",          "Xelo4Line",
                             "Xelo4TextArea",       "Xelo4Image",           "Xelo4RawwaveWindow",
                             "Xelo4BargraphWindow", "Xelo4WaterFallWindow", "Xelo4WaterFallBSWindow",
                             "Xelo4Rectangle",      "Xelo4Image",           "Xelo4TextArea"};
    ASSERT_EQ(document.graphics().size(), std::size(classes));
    for (size_t k = 0; k < std::size(classes); ++k) {
        auto* g = dynamic_cast<Xelo4Graphic*>(document.graphics()[k].get());
        ASSERT_TRUE(g) << k;
        EXPECT_EQ(g->graphicType(), classes[k]);
        EXPECT_EQ(g->document(), &document);
    }
    auto* text = dynamic_cast<Xelo4TextArea*>(document.graphics()[3].get());
    EXPECT_EQ(text->contents().string(), "Alpha band rises");
    auto* image = dynamic_cast<Xelo4Image*>(document.graphics()[4].get());
    ASSERT_TRUE(image->image());
    EXPECT_EQ(image->image()->pixels.width, 4);

    platform::PlistValue saved = *platform::parsePlist(std::string(
        reinterpret_cast<const char*>(document.drawDocumentDataForGraphics(document.graphics()).bytes()),
        document.drawDocumentDataForGraphics(document.graphics()).length()));
    ASSERT_TRUE(saved.find("Xelo4graphicsList"));
    EXPECT_EQ(platform::writePlist(*saved.find("Xelo4graphicsList")), platform::writePlist(*list));
}

TEST_F(BrainNote, EntriesOfNoGraphicClassAreSkipped) {
    platform::PlistValue note(Dictionary{
        {"Xelo4graphicsList", platform::PlistValue::Array{
                                  Dictionary{{"Class", "Hologram"}, {"Bounds", "{{1, 1}, {2, 2}}"}},
                                  Dictionary{{"Class", "Circle"}, {"Bounds", "{{3, 4}, {5, 6}}"}}, "text"}}});
    auto graphics = Xelo4DrawDocument::graphicsFromDrawDocumentDictionary(note);
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(graphics[0]->bounds(), (GraphicRect{3, 4, 5, 6}));
}
