// Channel backups, the old two-channel files and the live web block.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "desktop/acquisition/backup_set.h"
#include "desktop/acquisition/globals.h"
#include "platform/script/applescript.h"
#include "tests/acquisition/decode_fixture.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public DecodeTest {
  protected:
    fs::path root;
    void SetUp() override {
        DecodeTest::SetUp();
        root = testFolder(std::string("files-") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ::setenv("XDG_DATA_HOME", root.c_str(), 1);
        setBrainDataCH1SaveX = 1;
        setBrainDataCH2SaveX = 1;
        setBrainDataCH3SaveX = 0;
        setBrainDataCH4SaveX = 0;
        setBrainDataCH1X = 1;
        setBrainDataCH2X = 1;
        setBrainDataCH3X = 0;
        setBrainDataCH4X = 0;
        setOpenBrainDataOnlyActionX = 0;
        BrainN0 = 0;
        BrainN1 = 0;
        numberOutZ = 0;
        downloadPoint = 0;
        port.LivePlayTimePointSetupX = 0;
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(root);
        DecodeTest::TearDown();
    }
    fs::path backup(int channel) {
        return fs::path(AMSerialPort::backupFolder()) / ("CH" + std::to_string(channel) + "DATA.xelo");
    }
    void fill(int channel, int base) {
        for (int i = 0; i < kLength; ++i) port.putIntToBuffer(channel, i, base + i);
    }
};

TEST_F(FilesTest, BackupRoundTrip) {
    for (int c = 0; c <= 4; ++c) fill(c, c * 10000);
    ploop = 600;
    ASSERT_TRUE(port.saveDataBackup());
    EXPECT_EQ(fs::file_size(backup(0)), 2400u);
    EXPECT_EQ(fs::file_size(backup(2)), 2400u);
    EXPECT_FALSE(fs::exists(backup(3)));  // its save switch is off

    port.recCleare();
    DeviceConfig = 1;
    ploopStart = 50;
    ASSERT_TRUE(port.openDataFromBackup(0));
    EXPECT_EQ(maxploop.load(), 600);
    EXPECT_EQ(ploopStart.load(), 0);
    for (int i : {0, 599}) {
        EXPECT_EQ(port.getIntFromBuffer(0, i), i);
        EXPECT_EQ(port.getIntFromBuffer(1, i), 10000 + i);
        EXPECT_EQ(port.getIntFromBuffer(2, i), 20000 + i);
        EXPECT_EQ(port.getIntFromBuffer(3, i), 10000 + i);  // two-channel set-up: copies
        EXPECT_EQ(port.getIntFromBuffer(4, i), 20000 + i);
    }
    port.putIntToBuffer(4, 600, 1);  // writers may store at maxploop
}

TEST_F(FilesTest, BackupReadByLoadSwitches) {
    setBrainDataCH3SaveX = 1;
    setBrainDataCH4SaveX = 1;
    for (int c = 0; c <= 4; ++c) fill(c, c * 10000);
    ploop = 100;
    ASSERT_TRUE(port.saveDataBackup());
    port.recCleare();
    DeviceConfig = 3;
    setBrainDataCH2X = 0;
    setBrainDataCH4X = 1;
    ASSERT_TRUE(port.openDataFromBackup(0));
    EXPECT_EQ(port.getIntFromBuffer(1, 5), 10005);
    EXPECT_EQ(port.getIntFromBuffer(2, 5), 0);
    EXPECT_EQ(port.getIntFromBuffer(3, 5), 0);
    EXPECT_EQ(port.getIntFromBuffer(4, 5), 40005);
}

// Every file present loads; a missing one empties its channel and is logged by name.
TEST_F(FilesTest, MissingBackupFileEmptiesOnlyItsChannel) {
    struct Case {
        const char* name;
        std::vector<int> missing;
    } cases[] = {
        {"channel 2", {2}},          {"channel 1", {1}},           {"channel 0", {0}},
        {"the last file read", {3}}, {"channels 1 and 3", {1, 3}},
    };
    setBrainDataCH3SaveX = 1;
    setBrainDataCH3X = 1;
    DeviceConfig = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int ch = 0; ch <= 3; ++ch) fill(ch, 1000 * (ch + 1));
        ploop = 300;
        ASSERT_TRUE(port.saveDataBackup());
        for (int ch : c.missing) fs::remove(backup(ch));
        for (int ch = 0; ch <= 3; ++ch) port.putIntToBuffer(ch, 3, 42);
        platform::LogCapture log;
        ASSERT_TRUE(port.openDataFromBackup(0));
        EXPECT_EQ(maxploop.load(), 300);
        for (int ch = 0; ch <= 3; ++ch) {
            const bool gone = std::find(c.missing.begin(), c.missing.end(), ch) != c.missing.end();
            const std::string name = "CH" + std::to_string(ch) + "DATA.xelo is missing";
            EXPECT_EQ(log.text().find(name) != std::string::npos, gone) << ch;
            const int emptied = ch == 0 ? 49 : 0;
            for (int i : {0, 3, 299})
                EXPECT_EQ(port.getIntFromBuffer(ch, i), gone ? emptied : 1000 * (ch + 1) + i)
                    << ch << " " << i;
        }
    }
}

TEST_F(FilesTest, BackupFilesOfOtherLengthsAndNoFilesAtAll) {
    for (int c = 0; c <= 2; ++c) fill(c, 7);
    ploop = 300;
    ASSERT_TRUE(port.saveDataBackup());
    // Backups without a set's list (written before there were lists) load file by file.
    fs::remove(fs::path(AMSerialPort::backupFolder()) / backupset::kListName);
    // The last file read sets the length; a shorter earlier one is cleared behind its end.
    std::ofstream(backup(1), std::ios::binary | std::ios::trunc) << "1234";  // one sample
    ASSERT_TRUE(port.openDataFromBackup(0));
    EXPECT_EQ(maxploop.load(), 300);
    EXPECT_EQ(port.getIntFromBuffer(1, 0), 0x34333231);
    EXPECT_EQ(port.getIntFromBuffer(1, 1), 0);
    EXPECT_EQ(port.getIntFromBuffer(2, 1), 8);

    // With no file at all nothing would be gained: the recording in memory stays.
    for (int c = 0; c <= 2; ++c) fs::remove(backup(c));
    port.putIntToBuffer(2, 3, 42);
    const int beeps = platform::beepCount();
    platform::LogCapture log;
    EXPECT_FALSE(port.openDataFromBackup(0));
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_NE(log.text().find("nothing was loaded"), std::string::npos);
    EXPECT_EQ(maxploop.load(), 300);
    EXPECT_EQ(port.getIntFromBuffer(2, 3), 42);
}

// A save killed while putting its files in place leaves new files beside old ones: the set's
// list tells them apart, and the load refuses them together rather than mix two recordings.
// A channel a save left out keeps its older file, which is not mixed in either.
TEST_F(FilesTest, ALoadNeverMixesTheFilesOfTwoSaves) {
    const fs::path folder = AMSerialPort::backupFolder();
    for (int c = 0; c <= 2; ++c) fill(c, 1000 * (c + 1));
    ploop = 300;
    ASSERT_TRUE(port.saveDataBackup());
    const fs::path earlier = root / "earlier";
    fs::copy(folder, earlier);
    for (int c = 0; c <= 2; ++c) fill(c, 5000 * (c + 1));
    ploop = 400;
    ASSERT_TRUE(port.saveDataBackup());
    // Killed after CH0 and CH1 went in place: CH2 and the list are still the earlier save's.
    for (const char* name : {"CH2DATA.xelo", backupset::kListName})
        fs::copy_file(earlier / name, folder / name, fs::copy_options::overwrite_existing);
    for (int c = 0; c <= 2; ++c) port.putIntToBuffer(c, 3, 42);
    {
        const int beeps = platform::beepCount();
        platform::LogCapture log;
        EXPECT_FALSE(port.openDataFromBackup(0));
        EXPECT_NE(log.text().find("are not one set (a save was cut short); nothing was loaded"),
                  std::string::npos);
        EXPECT_EQ(platform::beepCount(), beeps + 1);
        for (int c = 0; c <= 2; ++c) EXPECT_EQ(port.getIntFromBuffer(c, 3), 42) << c;
    }
    // Whole, the later save loads; with CH2 left out of it, its older file stays out of the load.
    setBrainDataCH2SaveX = 0;
    for (int c = 0; c <= 2; ++c) fill(c, 9000 * (c + 1));
    ASSERT_TRUE(port.saveDataBackup());
    ASSERT_TRUE(fs::exists(backup(2)));
    platform::LogCapture log;
    ASSERT_TRUE(port.openDataFromBackup(0));
    EXPECT_EQ(port.getIntFromBuffer(1, 3), 18003);
    EXPECT_EQ(port.getIntFromBuffer(2, 3), 0);
    EXPECT_NE(log.text().find("CH2DATA.xelo is not part of the last backup; its channel is emptied."),
              std::string::npos);
}

namespace {
// The step of the backup commit at which the save is cut short, as a kill would; -1: none.
std::atomic<int> cutAtStep{-1};
bool untilTheCut(int step) { return step != cutAtStep.load(); }
}  // namespace

// A kill at any step of a backup save: the launch after it finds one complete set, the
// newest one there is, and throws neither away. Before the save's journal that is the
// earlier set; from the journal on, the new one, finished by the launch.
TEST_F(FilesTest, AKillAtAnyStepOfABackupSaveLeavesTheNewestCompleteSet) {
    const fs::path folder = AMSerialPort::backupFolder();
    constexpr int kFiles = 3;                         // channels 0..2
    constexpr int kSteps = kFiles + 1 + kFiles + 2;  // aside, journal, in place, list, journal gone
    for (int cut = 0; cut <= kSteps; ++cut) {
        SCOPED_TRACE("cut at step " + std::to_string(cut));
        fs::remove_all(folder);
        port.initMalloc(kLength);  // the last load shortened the buffers
        for (int c = 0; c < kFiles; ++c) fill(c, 1000 * (c + 1));
        ploop = 300;
        ASSERT_TRUE(port.saveDataBackup());
        for (int c = 0; c < kFiles; ++c) fill(c, 5000 * (c + 1));
        ploop = 400;
        cutAtStep = cut;
        backupset::Writer::setStepSeam(untilTheCut);
        const bool saved = port.saveDataBackup();
        backupset::Writer::setStepSeam(nullptr);
        cutAtStep = -1;
        EXPECT_EQ(saved, cut == kSteps);

        backupset::tidyFolder(folder.string());  // what the next launch does
        for (int c = 0; c < kFiles; ++c) port.putIntToBuffer(c, 3, 42);
        platform::LogCapture log;
        ASSERT_TRUE(port.openDataFromBackup(0)) << log.text();
        const bool newer = cut > kFiles;
        EXPECT_EQ(maxploop.load(), newer ? 400 : 300);
        for (int c = 0; c < kFiles; ++c) EXPECT_EQ(port.getIntFromBuffer(c, 3), (newer ? 5000 : 1000) * (c + 1) + 3);
        if (newer) {
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_FALSE(entry.path().extension() == ".new") << entry.path();
        }
    }
}

// A load right after such a kill, with no launch in between, finishes the save too.
TEST_F(FilesTest, ALoadFinishesABackupSaveCutShortAfterItsJournal) {
    for (int c = 0; c <= 2; ++c) fill(c, 1000 * (c + 1));
    ploop = 300;
    ASSERT_TRUE(port.saveDataBackup());
    for (int c = 0; c <= 2; ++c) fill(c, 7000 * (c + 1));
    cutAtStep = 5;  // one of the three files in place
    backupset::Writer::setStepSeam(untilTheCut);
    EXPECT_FALSE(port.saveDataBackup());
    backupset::Writer::setStepSeam(nullptr);
    cutAtStep = -1;
    port.recCleare();
    ASSERT_TRUE(port.openDataFromBackup(0));
    for (int c = 0; c <= 2; ++c) EXPECT_EQ(port.getIntFromBuffer(c, 9), 7000 * (c + 1) + 9);
}

// Each program keeps its backups in a folder of its own name, so a sound instance's save
// leaves Xelo's backup alone; a load still finds what older versions left in the one
// shared folder.
TEST_F(FilesTest, EachProgramKeepsItsBackupsInAFolderOfItsOwnName) {
    const std::string kept = platform::selfApplicationName();
    const fs::path shared = root / "Xelo" / "XeloBackups";
    EXPECT_EQ(fs::path(AMSerialPort::backupFolder()), shared);
    for (int c = 0; c <= 2; ++c) fill(c, 1000 * (c + 1));
    ploop = 300;
    ASSERT_TRUE(port.saveDataBackup());  // Xelo's

    platform::setSelfApplicationName("XelosoundA");
    EXPECT_EQ(fs::path(AMSerialPort::backupFolder()), root / "Xelo" / "XelosoundABackups");
    // Nothing of its own yet: the older shared folder is read.
    port.recCleare();
    {
        platform::LogCapture log;
        ASSERT_TRUE(port.openDataFromBackup(0));
        EXPECT_NE(log.text().find("an older version left in"), std::string::npos);
    }
    EXPECT_EQ(port.getIntFromBuffer(1, 5), 2005);
    for (int c = 0; c <= 2; ++c) fill(c, 4000 * (c + 1));
    ASSERT_TRUE(port.saveDataBackup());
    EXPECT_TRUE(fs::exists(root / "Xelo" / "XelosoundABackups" / "CH1DATA.xelo"));
    port.recCleare();
    ASSERT_TRUE(port.openDataFromBackup(0));
    EXPECT_EQ(port.getIntFromBuffer(1, 5), 8005);

    platform::setSelfApplicationName(kept);
    port.recCleare();
    ASSERT_TRUE(port.openDataFromBackup(0));
    EXPECT_EQ(port.getIntFromBuffer(1, 5), 2005) << "Xelo's own backup is still its own";
}

TEST_F(FilesTest, BackupWriteCreatesTheFolderAndReportsFailure) {
    EXPECT_FALSE(fs::exists(AMSerialPort::backupFolder()));
    ploop = 10;
    EXPECT_TRUE(port.saveDataBackup());
    EXPECT_TRUE(fs::exists(backup(0)));
    // A folder where a file should go: the write fails, is reported, the others go on.
    fs::remove(backup(1));
    fs::create_directories(backup(1) / "blocker");
    const int beeps = platform::beepCount();
    platform::LogCapture log;
    EXPECT_FALSE(port.saveDataBackup());
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_TRUE(fs::exists(backup(2)));
}

// An old file: 4096 header bytes, then H bytes of channel 1 and H of channel 2.
fs::path writeOldFile(const fs::path& dir, const std::vector<uint8_t>& ch1, const std::vector<uint8_t>& ch2) {
    const fs::path path = dir / "old.dat";
    std::ofstream out(path, std::ios::binary);
    out << std::string(4096, '\0');
    out.write(reinterpret_cast<const char*>(ch1.data()), std::streamsize(ch1.size()));
    out.write(reinterpret_cast<const char*>(ch2.data()), std::streamsize(ch2.size()));
    return path;
}

TEST_F(FilesTest, OldFileReadsTwoChannels) {
    std::vector<uint8_t> ch1(500), ch2(500);
    for (int i = 0; i < 500; ++i) {
        ch1[size_t(i)] = static_cast<uint8_t>(bitRevRev8MK(static_cast<unsigned>(1 + i % 200)));
        ch2[size_t(i)] = static_cast<uint8_t>(bitRevRev8MK(static_cast<unsigned>(50 + i % 100)));
    }
    const fs::path path = writeOldFile(root, ch1, ch2);
    outCHAR.store(path.string());
    port.putIntToBuffer(1, 0, 99);
    platform::LogCapture log;
    EXPECT_EQ(port.openOldFileToBuffer(), 500);
    EXPECT_EQ(log.text(),
              "openOldFileToBuffer\nopen openOldFileToBuffer 'dat, data'.\nopen openOldFileToBuffer 'dat, "
              "data'5097\n");
    EXPECT_EQ(maxploop.load(), 500);
    EXPECT_EQ(port.getIntFromBuffer(1, 0), 99);  // channel 1 starts one sample later
    EXPECT_EQ(port.getIntFromBuffer(1, 1), 1 * 4 - 512);
    EXPECT_EQ(port.getIntFromBuffer(1, 499), (1 + 498 % 200) * 4 - 512);
    EXPECT_EQ(port.getIntFromBuffer(2, 0), 50 * 4 - 512);
    EXPECT_EQ(port.getIntFromBuffer(2, 499), (50 + 499 % 100) * 4 - 512);
    auto hold = port.holdBuffers();
    EXPECT_EQ(port.recBufferP1()[500], (1 + 499 % 200) * 4 - 512);  // index maxploop, inside the channel
}

TEST_F(FilesTest, OldFileLongerThanTheRecordingIsNotFolded) {
    const size_t h = kLength + 500;
    std::vector<uint8_t> ch1(h, static_cast<uint8_t>(bitRevRev8MK(3))),
        ch2(h, static_cast<uint8_t>(bitRevRev8MK(5)));
    ch1[h - 1] = static_cast<uint8_t>(bitRevRev8MK(9));
    EXPECT_EQ(port.openOldXeloFileToBuffer(writeOldFile(root, ch1, ch2).c_str()), int(h));
    EXPECT_EQ(maxploop.load(), int(h));
    EXPECT_EQ(port.getIntFromBuffer(1, kLength), 3 * 4 - 512);
    EXPECT_EQ(port.getIntFromBuffer(2, int(h) - 1), 5 * 4 - 512);
    auto hold = port.holdBuffers();
    EXPECT_EQ(port.recBufferP1()[h], 9 * 4 - 512);
}

TEST_F(FilesTest, OldXeloFileRepairsMissingSamples) {
    std::vector<uint8_t> ch1(6), ch2(6);
    const int values1[6] = {0, 10, 0, 20, 30, 0};  // 0 = missing
    const int values2[6] = {40, 0, 60, 70, 80, 90};
    for (int i = 0; i < 6; ++i) {
        ch1[size_t(i)] = static_cast<uint8_t>(bitRevRev8MK(unsigned(values1[i])));
        ch2[size_t(i)] = static_cast<uint8_t>(bitRevRev8MK(unsigned(values2[i])));
    }
    BrainN0 = 777;
    EXPECT_EQ(port.openOldXeloFileToBuffer(writeOldFile(root, ch1, ch2).c_str()), 6);
    EXPECT_EQ(port.getIntFromBuffer(1, 1), 777);                        // first index: last stored value
    EXPECT_EQ(port.getIntFromBuffer(1, 3), ((10 + 20) / 2) * 4 - 512);  // middle: neighbours' mean
    // The last index of channel 1: its work-array neighbour is channel 2's first byte, but
    // the edge rule takes the last stored value.
    EXPECT_EQ(port.getIntFromBuffer(1, 6), 30 * 4 - 512);
    EXPECT_EQ(port.getIntFromBuffer(2, 1), ((40 + 60) / 2) * 4 - 512);
    EXPECT_EQ(BrainN1.load(), 90 * 4 - 512);
}

TEST_F(FilesTest, OldFileRefusals) {
    platform::LogCapture log;
    EXPECT_EQ(port.openOldXeloFileToBuffer((root / "missing.dat").c_str()), 0);
    EXPECT_EQ(log.text(), "openOldXeloFileToBuffer\nFailed to open openOldFileToBuffer 'dat, data'.\n");
    const fs::path shortFile = root / "short.dat";
    std::ofstream(shortFile) << std::string(100, 'x');
    EXPECT_EQ(port.openOldXeloFileToBuffer(shortFile.c_str()), 0);
    EXPECT_EQ(maxploop.load(), kLength);
    const fs::path longFile = root / "long.dat";
    fs::resize_file((std::ofstream(longFile), longFile), 1076480);
    EXPECT_EQ(port.openOldXeloFileToBuffer(longFile.c_str()), 0);
    EXPECT_EQ(maxploop.load(), kLength);
}

// A live web block as the uploader writes it.
void makeLiveBlock(const std::string& index, int value1, int value2) {
    std::memset(bufferLRX, ':', sizeof bufferLRX);
    for (int i = 0; i < 1000; ++i) {
        bufferLRX[i] = static_cast<uint8_t>(bitRevRev8MK(unsigned(value1)));
        bufferLRX[1000 + i] = static_cast<uint8_t>(bitRevRev8MK(unsigned(value2)));
    }
    bufferLRX[2000] = '\n';
    bufferLRX[2001] = 'T';
    bufferLRX[2002] = ':';
    bufferLRX[2003] = static_cast<uint8_t>('0' + index.size());
    bufferLRX[2004] = ':';
    std::memcpy(bufferLRX + 2005, index.data(), index.size());
    bufferLRX[2005 + index.size()] = '\n';
    bufferLRX[2199] = 0;
}

TEST_F(FilesTest, LiveBlockApplied) {
    port.initMalloc(20000);
    const int droppedBefore = port.liveBlocksDropped();  // the count lives as long as the port
    makeLiveBlock("12000", 100, 150);
    platform::LogCapture log;
    EXPECT_EQ(port.openWebLiveXeloFileToBuffer(0), 1000);
    EXPECT_EQ(log.text(), "openWebLiveXeloFileToBuffer downloadPoint 12000\n");
    EXPECT_EQ(downloadPoint.load(), 12000);
    // Both channels of one instant land at one index: 11001 .. 12000.
    for (int channel : {1, 2}) {
        const int value = channel == 1 ? 100 : 150;
        EXPECT_EQ(port.getIntFromBuffer(channel, 11000), 0) << channel;
        EXPECT_EQ(port.getIntFromBuffer(channel, 11001), value * 4 - 512) << channel;
        EXPECT_EQ(port.getIntFromBuffer(channel, 12000), value * 4 - 512) << channel;
        EXPECT_EQ(port.getIntFromBuffer(channel, 12001), 0) << channel;
    }
    // The same index again is not newer: ignored, and not counted as a bad block.
    makeLiveBlock("12000", 200, 200);
    EXPECT_EQ(port.openWebLiveXeloFileToBuffer(0), 5);
    EXPECT_EQ(port.getIntFromBuffer(1, 11001), 100 * 4 - 512);
    EXPECT_EQ(port.liveBlocksDropped(), droppedBefore);
}

TEST_F(FilesTest, LiveBlockRepairsAndMovesThePlayPosition) {
    port.initMalloc(20000);
    makeLiveBlock("5000", 100, 100);
    bufferLRX[0] = 0;   // missing, first: BrainN0
    bufferLRX[10] = 0;  // missing, middle
    bufferLRX[9] = static_cast<uint8_t>(bitRevRev8MK(90));
    BrainN0 = 333;
    port.LivePlayTimePointSetup();
    ploop = 500;  // not above 1000: stays, the request is used up
    EXPECT_EQ(port.openWebLiveXeloFileToBuffer(0), 1000);
    EXPECT_EQ(port.getIntFromBuffer(1, 4001), 333);
    EXPECT_EQ(port.getIntFromBuffer(1, 4011), ((90 + 100) / 2) * 4 - 512);
    EXPECT_EQ(ploop.load(), 500);
    EXPECT_EQ(port.LivePlayTimePointSetupX.load(), 0);

    port.LivePlayTimePointSetup();
    ploop = 3000;
    makeLiveBlock("6000", 100, 100);
    EXPECT_EQ(port.openWebLiveXeloFileToBuffer(0), 1000);
    EXPECT_EQ(ploop.load(), 5000);
}

TEST_F(FilesTest, LiveBlocksWithBadIndexAreDroppedAndCounted) {
    port.initMalloc(20000);
    port.recCleare();  // growing keeps what lay past the old length; the callers clear it
    struct Case {
        std::string index;
        char count;
    } cases[] = {
        {"999", '3'},         // below 1000
        {"30000", '5'},       // beyond the recording
        {"12a00", '5'},       // not decimal
        {"", '0'},            // no digits
        {"1234", '-'},        // a sign where the count goes
        {"2147483647", ':'},  // ten digits do not fit the field
    };
    int dropped = port.liveBlocksDropped();  // the count lives as long as the port
    for (const auto& k : cases) {
        makeLiveBlock(k.index, 100, 100);
        bufferLRX[2003] = static_cast<uint8_t>(k.count);
        port.openWebLiveXeloFileToBuffer(0);
        EXPECT_EQ(port.liveBlocksDropped(), ++dropped) << k.index;
        EXPECT_EQ(numberOutZ.load(), 0) << k.index;
    }
    for (int i : {0, 999, 1000, 19999}) EXPECT_EQ(port.getIntFromBuffer(1, i), 0);
}

}  // namespace
