// The media browser over a temporary tree: hidden names and links, the inspector and the
// hand-over buffers, the routing of the open button (the first item decides; each group;
// unknown extensions), the ten-player cycle, sound blocks, texture counts, and the
// slot limits (300 items, over-long paths, an empty folder).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/bitrev.h"
#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/globals.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/media_browser.h"
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"
#include "desktop/movies/AMMovieController.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie_writer.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

void touch(const fs::path& p, const std::string& text = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

class MediaBrowserTest : public ::testing::Test {
  protected:
    fs::path root;
    AppControllerB* b = nullptr;
    std::vector<std::string> opened;  // by the default application

    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        registerMediaBrowserInterfaces();
        root = testOutputFolder("shell") / "media" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root);
        openSound = 0;
        LoadTextuerF = 0;
        MaxTextureDN = 1;
        maxImageN = maxImageNX = 1;
        SoundBlockX = PlaySoundBlockX = 1;
        mediaBrowserHooks().openWithDefaultApplication = [this](const std::string& p) {
            opened.push_back(p);
            return 0;
        };
    }
    void TearDown() override {
        for (AppControllerB* c : openMediaBrowsers()) c->window->close();
        closeAllMovieWindows();
        platform::RunLoop::main().runOnce();
        mediaBrowserHooks().openWithDefaultApplication = nullptr;
    }
    void open() {
        ASSERT_TRUE(platform::loadNibNamed("MainMenuB"));
        b = openMediaBrowsers().back();
    }
    // Clicks the path's items one column after another, as a user does.
    void select(const fs::path& path, bool twice = false) {
        int column = 0;
        std::vector<std::string> parts;
        for (const auto& part : path.relative_path()) parts.push_back(part.string());
        for (size_t i = 0; i < parts.size(); ++i, ++column) {
            int row = -1;
            for (int r = 0; r < b->fsBrowser->numberOfRowsInLoadedColumn(column); ++r)
                if (b->fsBrowser->loadedCellAtRow(r, column)->title() == parts[i]) row = r;
            ASSERT_GE(row, 0) << parts[i] << " not in column " << column;
            if (twice && i + 1 == parts.size())
                b->fsBrowser->doubleClickRow(row, column);
            else
                b->fsBrowser->clickRow(row, column);
        }
    }
    std::vector<std::string> titles(int column) const {
        std::vector<std::string> out;
        for (int r = 0; r < b->fsBrowser->numberOfRowsInLoadedColumn(column); ++r)
            out.push_back(b->fsBrowser->loadedCellAtRow(r, column)->title());
        return out;
    }
    int lastColumn() const { return b->fsBrowser->lastColumn(); }
};

TEST_F(MediaBrowserTest, ListsVisibleNamesInOrderAndMarksLinksAndFolders) {
    touch(root / "b.png");
    touch(root / "a.jpg");
    touch(root / ".hidden");
    fs::create_directories(root / "sub");
    fs::create_symlink(root / "a.jpg", root / "link");
    open();
    EXPECT_EQ(b->fsBrowser->pathToColumn(0), "/");
    select(root);
    EXPECT_EQ(titles(lastColumn()), (std::vector<std::string>{"a.jpg", "b.png", "link", "sub"}));
    EXPECT_EQ(RowsCount, 4);
    auto* link = dynamic_cast<FSBrowserCell*>(b->fsBrowser->loadedCellAtRow(2, lastColumn()));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isUnderlined());
    EXPECT_TRUE(link->nodeInfo()->isLink());
    EXPECT_TRUE(link->truncatesMiddle());
    ASSERT_TRUE(link->image());
    EXPECT_EQ(link->image()->width, 16);
    EXPECT_NE(link->image(), b->fsBrowser->loadedCellAtRow(0, lastColumn())->image());  // the arrow
    EXPECT_TRUE(b->fsBrowser->loadedCellAtRow(0, lastColumn())->isLeaf());
    EXPECT_FALSE(b->fsBrowser->loadedCellAtRow(3, lastColumn())->isLeaf());
    EXPECT_EQ(link->cellSizeForBounds(40), (platform::Size{62, 20}));
}

TEST_F(MediaBrowserTest, TheInspectorShowsTheItemAndHandsItOver) {
    touch(root / "a.jpg");
    touch(root / "b.png");
    open();
    select(root / "a.jpg");
    const std::string path = (root / "a.jpg").string();
    EXPECT_EQ(b->fsBrowser->path(), path);
    EXPECT_EQ(b->nodeInspector->stringValue(), "Name: a.jpg\nLong Name: " + path + "\nType: Non-Directory\n");
    EXPECT_EQ(outCHAR.get(), path);
    EXPECT_STREQ(outCHARs, "a.jpg");
    EXPECT_EQ(selectDirectory, 0);
    ASSERT_TRUE(b->nodeIconWell->image());
    EXPECT_EQ(b->nodeIconWell->image()->width, 128);

    b->fsBrowser->clickRow(1, lastColumn(), true);
    EXPECT_EQ(b->nodeInspector->stringValue(), "Multiple Selection");
    EXPECT_FALSE(b->nodeIconWell->image());

    select(root);
    EXPECT_EQ(selectDirectory, 1);
    EXPECT_NE(b->nodeInspector->stringValue().find("Type: Directory\n"), std::string::npos);

    select(root / "b.png", true);  // a double click opens it with its application
    EXPECT_EQ(opened, std::vector<std::string>{(root / "b.png").string()});
    EXPECT_EQ(outCHAR.get(), (root / "b.png").string());
}

TEST_F(MediaBrowserTest, TheOpenButtonRoutesByTheFirstItemsExtension) {
    struct Case {
        std::vector<std::string> files;  // in a folder of their own
        bool folderMode;
        std::string expected;  // a log text the opening must write ("" : nothing opens)
    };
    const Case cases[] = {
        {{"a.png", "b.jpg"}, true, "Failed to load AMnewwave.nib"},
        {{"a.png"}, false, "Failed to load AMnewwave.nib"},
        {{"a.txt", "b.png", "c.png"}, true, ""},  // the first visible item decides
        {{"song.wav", "tune.aiff"}, true, "Failed to load AMDrawerSound.nib"},
        {{"song.WAV"}, false, "Failed to load AMDrawerSound.nib"},
        {{"clip.mov"}, false, "Failed to load AMDrawerMovie.nib"},
        {{"clip.mov", "clip2.mp4"}, true, ""},
        {{"notes.DAT"}, false, "openOldFileToBuffer"},
        {{"notes.Dat"}, false, ""},  // case counts
        {{"README"}, false, ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        for (const std::string& f : cases[i].files) touch(root / ("case" + std::to_string(i)) / f);
    open();
    int n = 0;
    for (const Case& c : cases) {
        const fs::path folder = root / ("case" + std::to_string(n++));
        openSound = 0;
        b->fsBrowser->loadColumnZero();
        select(c.folderMode ? folder : folder / c.files.front());
        SCOPED_TRACE(folder.filename().string());
        platform::LogCapture log;
        b->setOpenAll->performClick();
        if (c.expected.empty()) {
            EXPECT_EQ(log.text().find("Failed to load"), std::string::npos) << log.text();
            EXPECT_EQ(log.text().find("openOldFileToBuffer"), std::string::npos);
        } else {
            EXPECT_NE(log.text().find(c.expected), std::string::npos) << log.text();
        }
        if (c.folderMode) {
            EXPECT_EQ(LastRowsCount, static_cast<int>(c.files.size()));
            EXPECT_EQ(soundNameArrayS.front(), c.files.front());
        }
    }
}

// With the movie window there, a chosen movie opens in it.
TEST_F(MediaBrowserTest, AChosenMovieOpensInTheMovieWindow) {
    const fs::path movie = root / "films" / "clip.mov";
    fs::create_directories(movie.parent_path());
    platform::media::MovieFileSpec spec;
    spec.frames = 4;
    ASSERT_TRUE(platform::media::writeMovieFile(movie.string(), spec));
    registerMovieWindowInterface();
    open();
    select(movie);
    b->setOpenAll->performClick();
    const auto movies = openMovieControllers();
    ASSERT_EQ(movies.size(), 1u);
    EXPECT_TRUE(movies.front()->hasMovie());
    EXPECT_EQ(outCHAR.get(), movie.string());
    EXPECT_EQ(movies.front()->fileNameString, "clip.mov");
    closeAllMovieWindows();
    platform::InterfaceRegistry::shared().remove("AMDrawerMovie");
}

TEST_F(MediaBrowserTest, SoundsGoToTheNextOfTenPlayersInACycle) {
    touch(root / "one.wav");
    open();
    select(root / "one.wav");
    platform::LogCapture log;
    for (int i = 0; i < 11; ++i) b->setOpenSoundX->performClick();
    const std::string expected =
        "Failed to load AMDrawerSound.nib\n"
        "Failed to load AMDrawerSoundA.nib\nFailed to load AMDrawerSoundB.nib\n"
        "Failed to load AMDrawerSoundC.nib\nFailed to load AMDrawerSoundD.nib\n"
        "Failed to load AMDrawerSoundE.nib\nFailed to load AMDrawerSoundF.nib\n"
        "Failed to load AMDrawerSoundG.nib\nFailed to load AMDrawerSoundH.nib\n"
        "Failed to load AMDrawerSoundI.nib\nFailed to load AMDrawerSound.nib\n";
    std::string failures;
    for (size_t at = log.text().find("Failed to load"); at != std::string::npos;
         at = log.text().find("Failed to load", at + 1))
        failures += log.text().substr(at, log.text().find('\n', at) + 1 - at);
    EXPECT_EQ(failures, expected);
    EXPECT_EQ(openSound, 1);
    EXPECT_EQ(openFromSFolder, 0);
    EXPECT_EQ(b->fsBrowser->path(), (root / "one.wav").string());  // the selection stays

    openSound = 12;  // outside the cycle: nothing loads
    log.clear();
    b->setOpenSoundX->performClick();
    EXPECT_EQ(log.text().find("Failed to load"), std::string::npos);
    EXPECT_EQ(openSound, 12);
}

TEST_F(MediaBrowserTest, SoundBlocksChooseTheFirstRowOfTheBlock) {
    for (int i = 0; i < 40; ++i) touch(root / ("s" + std::to_string(100 + i) + ".wav"));
    open();
    EXPECT_EQ(b->popupSoundBlock->numberOfItems(), 12);
    EXPECT_EQ(b->popupPlaySoundBlock->numberOfItems(), 1);
    b->popupSoundBlock->clickItemAtIndex(3);
    EXPECT_EQ(SoundBlockX, 4);
    b->window->close();
    open();  // the play pop-up offers the blocks there are now
    ASSERT_EQ(b->popupPlaySoundBlock->numberOfItems(), 4);
    EXPECT_EQ(b->popupSoundBlock->indexOfSelectedItem(), 3);
    b->popupPlaySoundBlock->clickItemAtIndex(2);
    EXPECT_EQ(PlaySoundBlockX, 3);
    select(root);
    b->setOpenSoundXZ->performClick();
    EXPECT_EQ(openFromSFolder, 1);
    ASSERT_EQ(LastRowsCount, 40);
    const int firstRow = (LastRowsCount / SoundBlockX) * (PlaySoundBlockX - 1);
    EXPECT_EQ(firstRow, 20);
    EXPECT_EQ(soundNameArrayS[static_cast<size_t>(firstRow)], "s120.wav");
}

TEST_F(MediaBrowserTest, TextureCountsFollowTheLoad) {
    for (int i = 0; i < 12; ++i) touch(root / "pics" / ("p" + std::to_string(10 + i) + ".png"));
    open();
    select(root / "pics");
    b->MaxField->setStringValue("5000");
    b->CurrentField->setStringValue("3");
    b->setMTextureX->performClick();
    EXPECT_EQ(b->getMaxOpen(), 12);
    EXPECT_EQ(AppControllerB::sharedAppControllerB().getMaxOpen(), 12);
    EXPECT_EQ(maxImageNX, 12);
    EXPECT_STREQ(outCHARM[11], (root / "pics" / "p21.png").c_str());
    b->setOpenAll->performClick();  // the count fields go first, then the load sets the count
    EXPECT_EQ(b->displayHereMax->stringValue(), "12");
    EXPECT_EQ(b->displayHereCurrent->stringValue(), "12");
    select(root / "pics" / "p10.png");
    b->setOpenAll->performClick();
    EXPECT_EQ(b->getMaxOpen(), 1);
    EXPECT_EQ(b->displayHereMax->stringValue(), "1");
    EXPECT_EQ(LoadTextuerF, 0);
}

TEST_F(MediaBrowserTest, AFolderOfThreeHundredHandsOverTheFirst256) {
    char name[32];
    for (int i = 0; i < 300; ++i) {
        std::snprintf(name, sizeof name, "t%03d.png", i);
        touch(root / "many" / name);
    }
    std::memset(outCHARM[255], 'z', 10);
    open();
    select(root / "many");
    EXPECT_EQ(RowsCount, 300);
    platform::LogCapture log;
    b->setMTextureX->performClick();
    EXPECT_EQ(LastRowsCount, 256);
    EXPECT_EQ(maxImageN, 256);
    EXPECT_STREQ(outCHARM[255], (root / "many" / "t255.png").c_str());
    EXPECT_EQ(count(log.text(), "the first 256 are handed over"), 1u);
}

TEST_F(MediaBrowserTest, OverLongPathsAreLeftOutNeverCut) {
    // A folder whose items' paths cross the 999-byte slot, and a file past 1023 bytes.
    fs::path deep = root;
    while (deep.string().size() < 985)
        deep /= std::string(std::min<size_t>(200, 985 - deep.string().size()), 'd');
    touch(deep / "a.png");                          // fits a slot
    touch(deep / (std::string(40, 'l') + ".png"));  // past 999 bytes
    fs::path deeper = deep / std::string(60, 'e');
    touch(deeper / "x.png");  // past 1023 bytes
    ASSERT_GT((deeper / "x.png").string().size(), kInspectedPathMax);
    open();
    select(deep);
    platform::LogCapture log;
    b->setOpenAll->performClick();
    EXPECT_EQ(LastRowsCount, 1);
    EXPECT_EQ(soundNameArrayS, std::vector<std::string>{"a.png"});
    EXPECT_NE(log.text().find("longer than 999 bytes; left out"), std::string::npos);

    select(deeper / "x.png");
    EXPECT_EQ(outCHAR.get(), "");
    EXPECT_STREQ(outCHARs, "");
    EXPECT_NE(log.text().find("too long to hand over"), std::string::npos);
    log.clear();
    b->setOpenAll->performClick();
    EXPECT_EQ(log.text().find("Failed to load"), std::string::npos);
}

TEST_F(MediaBrowserTest, AnEmptyFolderOpensNothing) {
    fs::create_directories(root / "empty");
    open();
    select(root / "empty");
    platform::LogCapture log;
    b->setOpenAll->performClick();
    EXPECT_EQ(LastRowsCount, 0);
    EXPECT_NE(log.text().find("nothing to open"), std::string::npos);
    EXPECT_EQ(log.text().find("Failed to load"), std::string::npos);
}

TEST_F(MediaBrowserTest, AnOldFormatDataFileLandsInTheFirstTwoChannels) {
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(432000);
    port.recCleare();
    std::string bytes(4096, '\0');
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>(bitRevRev8MK(static_cast<unsigned>(1 + i % 200)));
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>(bitRevRev8MK(static_cast<unsigned>(50 + i % 100)));
    touch(root / "old.dat", bytes);
    open();
    select(root / "old.dat");
    b->setOpenAll->performClick();
    EXPECT_EQ(port.getIntFromBuffer(1, 1), 1 * 4 - 512);
    EXPECT_EQ(port.getIntFromBuffer(2, 0), 50 * 4 - 512);
    EXPECT_EQ(port.getIntFromBuffer(2, 299), (50 + 299 % 100) * 4 - 512);
}

TEST_F(MediaBrowserTest, ClosingReleasesTheControllerAndEveryInstanceStartsTheListsAnew) {
    soundNameArrayX = {"x"};
    open();
    EXPECT_TRUE(soundNameArrayX.empty());
    b->window->close();
    platform::RunLoop::main().runOnce();
    EXPECT_TRUE(openMediaBrowsers().empty());
}

TEST(BrowserTruncation, CutsTheMiddleToFit) {
    auto measure = [](std::string_view t) { return static_cast<double>(t.size()); };  // a byte a unit
    EXPECT_EQ(platform::truncateMiddle("short", 10, measure), "short");
    // The ellipsis is three bytes here, so 10 units keep 7 characters.
    EXPECT_EQ(platform::truncateMiddle("abcdefghijklmnop", 10, measure), "abcd\u2026nop");
    EXPECT_EQ(platform::truncateMiddle("abcdefghijklmnop", 1, measure), "\u2026");
}

TEST_F(MediaBrowserTest, AnItemDroppedOnTheBrowserOpensAsIfChosen) {
    const fs::path movie = root / "films" / "dropped.mov";
    fs::create_directories(movie.parent_path());
    platform::media::MovieFileSpec spec;
    spec.frames = 4;
    ASSERT_TRUE(platform::media::writeMovieFile(movie.string(), spec));
    touch(root / "other.txt");
    registerMovieWindowInterface();
    open();
    const platform::Rect list = b->fsBrowser->frameInWindow();
    const platform::Point origin = b->window->contentRect().origin;
    const platform::Point at{origin.x + list.midX(), origin.y + list.midY()};

    // Two items, or one the browser does not list, open nothing.
    EXPECT_FALSE(platform::dropFiles({movie.string(), (root / "other.txt").string()}, at));
    EXPECT_FALSE(platform::dropFiles({(root / "films" / "missing.mov").string()}, at));
    EXPECT_TRUE(openMovieControllers().empty());

    // The columns walk to the movie as clicks would, and it opens as Open does.
    EXPECT_TRUE(platform::dropFiles({movie.string()}, at));
    EXPECT_EQ(b->fsBrowser->path(), movie.string());
    EXPECT_EQ(outCHAR.get(), movie.string());
    const auto movies = openMovieControllers();
    ASSERT_EQ(movies.size(), 1u);
    EXPECT_EQ(movies.front()->fileNameString, "dropped.mov");
    closeAllMovieWindows();
    platform::InterfaceRegistry::shared().remove("AMDrawerMovie");
}
