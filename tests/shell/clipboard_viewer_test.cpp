// The clipboard viewer: the dump string (line layout, characters, any range equal to the
// same slice of the whole dump), its read-only storage, and the viewer window's flow
// (copy request on opening, type list, status texts, pasteboard choice, save, close).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "desktop/editor/Xelo4GraphicView.h"
#include "desktop/shell/clipboard_viewer.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

platform::Data bytesOf(std::vector<uint8_t> bytes) { return platform::Data(std::move(bytes)); }

std::u16string whole(const LazyDataString& s) {
    std::u16string out(s.length(), u'\0');
    if (!out.empty()) s.getCharacters(out.data(), {0, out.size()});
    return out;
}

std::string narrow(const std::u16string& s) { return platform::utf16ToUtf8(s); }

}  // namespace

TEST(LazyDataString, LinesOfTenBytesFiftyThreeCharacters) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string dump;
    };
    std::vector<uint8_t> twentyFive;
    for (int i = 0; i < 25; ++i) twentyFive.push_back(static_cast<uint8_t>('a' + i));
    const Case cases[] = {
        {{}, ""},
        {{'A'}, "00000000:  41" + std::string(27, ' ') + "  A" + std::string(9, ' ') + "\n"},
        {{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'},
         "00000000:  30 31 32 33 34 35 36 37 38 39  0123456789\n"},
        {twentyFive,
         "00000000:  61 62 63 64 65 66 67 68 69 6a  abcdefghij\n"
         "00000010:  6b 6c 6d 6e 6f 70 71 72 73 74  klmnopqrst\n"
         "00000020:  75 76 77 78 79" +
             std::string(15, ' ') + "  uvwxy" + std::string(5, ' ') + "\n"},
        // Control bytes, DEL and 0xff show as "."; 0xa0 and 0xfe as themselves.
        {{0x00, 0x1f, 0x20, 0x7e, 0x7f, 0x9f, 0xa0, 0xfe, 0xff},
         "00000000:  00 1f 20 7e 7f 9f a0 fe ff     .. ~..\u00a0\u00fe. \n"},
    };
    for (const Case& c : cases) {
        const LazyDataString s(bytesOf(c.bytes));
        SCOPED_TRACE(c.bytes.size());
        EXPECT_EQ(s.length(), (c.bytes.size() + 9) / 10 * 53);
        EXPECT_EQ(narrow(whole(s)), c.dump);
    }
}

TEST(LazyDataString, AnyRangeIsTheSameSliceOfTheWholeDump) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 37; ++i) bytes.push_back(static_cast<uint8_t>(i * 37 + 200));
    const LazyDataString s(bytesOf(bytes));
    const std::u16string all = whole(s);
    ASSERT_EQ(all.size(), 4u * 53);
    for (size_t from = 0; from <= all.size(); ++from)
        for (size_t len = 0; from + len <= all.size(); ++len) {
            std::u16string part(len, u'\0');
            if (len) s.getCharacters(part.data(), {from, len});
            ASSERT_EQ(part, all.substr(from, len)) << from << "+" << len;
        }
    EXPECT_EQ(s.characterAtIndex(53 * 3), u'0');
    EXPECT_EQ(s.characterAtIndex(52), u'\n');
}

TEST(LazyDataTextStorage, ReportsItsChangesAndRefusesEdits) {
    LazyDataTextStorage storage;
    EXPECT_EQ(storage.length(), 0u);
    storage.setData(bytesOf({1, 2, 3}));
    EXPECT_EQ(storage.lastEdit().mask, platform::NSTextStorageEditedCharacters);
    EXPECT_EQ(storage.lastEdit().range, (platform::TextRange{0, 0}));
    EXPECT_EQ(storage.lastEdit().changeInLength, 53);
    storage.setData(bytesOf(std::vector<uint8_t>(11, 7)));
    EXPECT_EQ(storage.lastEdit().range, (platform::TextRange{0, 53}));
    EXPECT_EQ(storage.lastEdit().changeInLength, 53);
    EXPECT_EQ(storage.data().length(), 11u);

    const int edits = storage.editCount();
    storage.setString(storage.string());  // the same string: nothing happens
    const platform::StorageAttributes fixed{"Monospace", 10, true};
    storage.setAttributes(fixed);
    EXPECT_EQ(storage.lastEdit().mask, platform::NSTextStorageEditedAttributes);
    EXPECT_EQ(storage.lastEdit().range, (platform::TextRange{0, 106}));
    storage.setAttributes(fixed);
    EXPECT_EQ(storage.editCount(), edits + 1);
    platform::TextRange run;
    EXPECT_EQ(storage.attributesAtIndex(60, &run), fixed);
    EXPECT_EQ(run, (platform::TextRange{0, 106}));

    platform::LogCapture log;
    const std::string before = storage.substring({0, 106});
    storage.replaceCharactersInRange({0, 3}, u"xyz");
    storage.setAttributes(platform::StorageAttributes{"Sans", 20, false}, {0, 5});
    EXPECT_EQ(storage.substring({0, 106}), before);
    EXPECT_EQ(storage.attributes(), fixed);
    EXPECT_NE(log.text().find("Attempt to edit characters!"), std::string::npos);
    EXPECT_NE(log.text().find("Attempt to edit attributes!"), std::string::npos);
}

class ClipboardViewerTest : public ::testing::Test {
  protected:
    platform::Pasteboard& general = platform::Pasteboard::generalPasteboard();
    const void* copyRequestFrom = nullptr;
    const void* closeFrom = nullptr;
    Controller* viewer = nullptr;

    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        registerClipboardViewerInterface();
        platform::FilePanels::resetPolicy();
        auto& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(this, startDataViwerToMakeCopyNotification,
                           [this](const platform::Notification& n) { copyRequestFrom = n.object; });
        center.addObserver(this, closeForReLoadNotification,
                           [this](const platform::Notification& n) { closeFrom = n.object; });
        general.declareTypes({"NSStringPboardType", "Xelo Brain Note"});
        general.setString("hello");
        general.setData(bytesOf({0x7b, 0x00, 0xff}), "Xelo Brain Note");
        ASSERT_TRUE(platform::loadNibNamed("MainMenuCL"));
        ASSERT_FALSE(openClipboardViewers().empty());
        viewer = openClipboardViewers().back();
    }
    void TearDown() override {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        platform::FilePanels::resetPolicy();
        for (Controller* c : openClipboardViewers()) c->Window->close();
        platform::RunLoop::main().runOnce();
    }
    void clickType(int row) { viewer->typeMatrix->clickCellAtRow(row, 0); }
};

TEST_F(ClipboardViewerTest, OpeningAsksForACopyAndListsTheTypesOnTheNextPass) {
    EXPECT_EQ(copyRequestFrom, viewer);
    EXPECT_EQ(OpenDataViwer, 1);
    EXPECT_TRUE(viewer->Window->isVisible());
    EXPECT_EQ(viewer->typeMatrix->numberOfRows(), 0);
    platform::RunLoop::main().runOnce();
    ASSERT_EQ(viewer->typeMatrix->numberOfRows(), 2);
    EXPECT_EQ(viewer->typeMatrix->cellAtRow(1, 0)->title(), "Xelo Brain Note");
    EXPECT_EQ(viewer->typeInfoField->stringValue(), "No type selected");
    EXPECT_FALSE(viewer->saveButton->isEnabled());
}

TEST_F(ClipboardViewerTest, ATypeShowsItsBytesAndAChangedPasteboardRebuildsTheList) {
    platform::RunLoop::main().runOnce();
    clickType(1);
    EXPECT_EQ(viewer->typeInfoField->stringValue(), "3 bytes: Xelo Brain Note");
    EXPECT_EQ(viewer->storage()->data(), bytesOf({0x7b, 0x00, 0xff}));
    EXPECT_EQ(viewer->storage()->substring({0, 53}),
              "00000000:  7b 00 ff" + std::string(21, ' ') + "  {.." + std::string(7, ' ') + "\n");
    EXPECT_TRUE(viewer->saveButton->isEnabled());

    const int beeps = platform::beepCount();
    general.declareTypes({"NSTIFFPboardType"});
    general.setData(bytesOf({1}), "NSTIFFPboardType");
    clickType(0);
    EXPECT_EQ(viewer->typeInfoField->stringValue(), "Clipboard contents changed");
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    ASSERT_EQ(viewer->typeMatrix->numberOfRows(), 1);
    EXPECT_EQ(viewer->typeMatrix->cellAtRow(0, 0)->title(), "NSTIFFPboardType");
    EXPECT_EQ(viewer->storage()->length(), 0u);
    EXPECT_FALSE(viewer->saveButton->isEnabled());
    clickType(0);
    EXPECT_EQ(viewer->typeInfoField->stringValue(), "1 bytes: NSTIFFPboardType");
}

TEST_F(ClipboardViewerTest, TheComboBoxChoosesAStandardOrANamedPasteboard) {
    auto* box = viewer->Window->contentView().find<platform::ComboBox>("pasteboard");
    ASSERT_NE(box, nullptr);
    struct Step {
        int pick;  // an item to pick, or -1 to type `typed`
        std::string typed;
        std::string board;
    };
    const Step steps[] = {
        {1, "", platform::NSFontPboard},      {2, "", platform::NSRulerPboard},
        {3, "", platform::NSFindPboard},      {4, "", platform::NSDragPboard},
        {-1, "Xelo private", "Xelo private"}, {0, "", platform::NSGeneralPboard},
    };
    platform::Pasteboard::pasteboardWithName("Xelo private").declareTypes({"one", "two", "three"});
    for (const Step& s : steps) {
        SCOPED_TRACE(s.board);
        if (s.pick >= 0)
            box->userSelectItem(s.pick);
        else
            box->userEdit(s.typed);  // the selected item stays; its value no longer matches
        ASSERT_TRUE(viewer->pasteboardName);
        EXPECT_EQ(*viewer->pasteboardName, s.board);
        EXPECT_EQ(&viewer->pasteboard(), &platform::Pasteboard::pasteboardWithName(s.board));
    }
    box->userEdit("Xelo private");
    EXPECT_EQ(viewer->typeMatrix->numberOfRows(), 3);
}

TEST_F(ClipboardViewerTest, SaveWritesTheExactBytesAndBeepsWhenItCannot) {
    platform::RunLoop::main().runOnce();
    clickType(1);
    const fs::path dir = testOutputFolder("shell") / "clipboard";
    fs::create_directories(dir);
    fs::path target = dir / "saved.bin";
    fs::remove(target);
    platform::FilePanels::setPolicy([&](const platform::FilePanelRequest& r) {
        EXPECT_TRUE(r.save);
        return std::optional<std::vector<std::string>>({target.string()});
    });
    viewer->saveButton->performClick();
    std::ifstream in(target, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, std::string("\x7b\x00\xff", 3));

    const int beeps = platform::beepCount();
    target = dir / "no such folder" / "saved.bin";
    viewer->saveButton->performClick();
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(platform::beepCount(), beeps + 1);

    platform::FilePanels::resetPolicy();  // cancelled: nothing written, no beep
    viewer->saveButton->performClick();
    EXPECT_EQ(platform::beepCount(), beeps + 1);
}

TEST_F(ClipboardViewerTest, ClosingPostsCloseForReLoadAndReleasesTheController) {
    platform::LogCapture log;
    Controller* closing = viewer;
    viewer->Window->close();
    EXPECT_EQ(closeFrom, closing);
    platform::RunLoop::main().runOnce();
    EXPECT_TRUE(openClipboardViewers().empty());
    EXPECT_EQ(OpenDataViwer, 0);
    EXPECT_NE(log.text().find("dealloc Controller\n"), std::string::npos);
}
