#include "platform/foundation/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

struct FilesTest : ::testing::Test {
    fs::path folder;
    void SetUp() override { folder = testFolder("files"); }
    void TearDown() override { fs::remove_all(folder); }
    int entries() const { return static_cast<int>(std::distance(fs::directory_iterator(folder), {})); }
    static std::string text(const fs::path& p) {
        auto data = platform::readWholeFile(p.string());
        return data ? std::string(reinterpret_cast<const char*>(data->bytes()), data->length()) : "<none>";
    }
};

TEST_F(FilesTest, AWriteReplacesTheFileWholeWithTheModeAskedFor) {
    const fs::path path = folder / "note";
    for (auto [content, mode] : {std::pair{"first", 0644u}, std::pair{"second, longer", 0600u}}) {
        EXPECT_EQ(platform::writeFileAtomically(path.string(), content, std::strlen(content), mode), "");
        EXPECT_EQ(text(path), content);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
        EXPECT_EQ(entries(), 1) << "no temporary file is left";
    }
    EXPECT_EQ(platform::writeFileAtomically(path.string(), platform::Data()), "");
    EXPECT_EQ(text(path), "");
}

TEST_F(FilesTest, AFailedWriteSaysWhyAndLeavesWhatWasThere) {
    const fs::path path = folder / "note";
    std::ofstream(path) << "kept";
    // The place is taken by a folder: the rename fails after the bytes were written aside.
    const fs::path taken = folder / "taken";
    fs::create_directory(taken);
    std::ofstream(taken / "inside") << "x";
    EXPECT_NE(platform::writeFileAtomically(taken.string(), "new", 3), "");
    EXPECT_TRUE(fs::is_directory(taken));
    // No folder to write into.
    EXPECT_EQ(platform::writeFileAtomically((folder / "missing" / "note").string(), "new", 3),
              std::strerror(ENOENT));
    EXPECT_EQ(text(path), "kept");
    EXPECT_EQ(entries(), 2) << "no temporary file is left";
}

// Written piece by piece, the file appears whole at commit and not before; a writer given
// up on (or whose file could not be made) leaves what was there and no temporary file.
TEST_F(FilesTest, APieceByPieceWriteReplacesTheFileOnlyAtCommit) {
    const fs::path path = folder / "note";
    std::ofstream(path) << "kept";
    {
        platform::AtomicFileWriter abandoned(path.string());
        EXPECT_TRUE(abandoned.write("half", 4));
    }
    EXPECT_EQ(text(path), "kept");
    EXPECT_EQ(entries(), 1);
    {
        platform::AtomicFileWriter writer(path.string(), 0600);
        EXPECT_TRUE(writer.write("one, ", 5));
        EXPECT_TRUE(writer.write("two", 3));
        EXPECT_EQ(text(path), "kept");
        EXPECT_EQ(writer.commit(), "");
    }
    EXPECT_EQ(text(path), "one, two");
    EXPECT_EQ(entries(), 1);
    platform::AtomicFileWriter nowhere((folder / "missing" / "note").string());
    EXPECT_FALSE(nowhere.write("x", 1));
    EXPECT_EQ(nowhere.commit(), std::strerror(ENOENT));
}

TEST_F(FilesTest, OnlyRegularFilesAreRead) {
    EXPECT_FALSE(platform::readWholeFile((folder / "missing").string()));
    EXPECT_FALSE(platform::readWholeFile(folder.string()));
}

}  // namespace

// A save killed mid-write leaves its temporary file; the next start removes those of its own
// names that no live writer holds, and nothing else.
TEST_F(FilesTest, TemporariesOfKilledWritersAreRemovedAndLiveOnesKept) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::AtomicFileWriter save((folder / "Untitled.brainnote").string());
        save.write("half a note", 11);
        [[maybe_unused]] ssize_t n = ::write(ready[1], "x", 1);
        ::pause();  // killed here, mid-save
        ::_exit(0);
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(entries(), 1) << "the killed save left its temporary file";

    platform::AtomicFileWriter running((folder / "Other.brainnote").string());  // a save going on now
    running.write("x", 1);
    for (const char* name : {"notes.backup", "Untitled.brainnote.ab12", "Untitled.brainnote.ab-12Z"})
        std::ofstream(folder / name) << "the user's";
    EXPECT_EQ(platform::removeStaleTemporaries(
                  folder.string(), [](std::string_view name) { return name.ends_with(".brainnote"); }),
              1u);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left[0].rfind("Other.brainnote.", 0), 0u) << "the running save keeps its file";
    EXPECT_EQ(left[1], "Untitled.brainnote.ab-12Z");
    EXPECT_EQ(left[2], "Untitled.brainnote.ab12");
    EXPECT_EQ(left[3], "notes.backup");
    EXPECT_EQ(running.commit(), "");
    EXPECT_EQ(text(folder / "Other.brainnote"), "x");
}

// A note saved in a folder of the user's own choice (none that launch cleans): what a save
// of it killed midway left goes with its next save; other files' temporaries, and one a
// save going on now holds, stay.
TEST_F(FilesTest, TheNextWriteOfAFileRemovesWhatAKilledWriteOfItLeft) {
    const fs::path note = folder / "Session 3.brainnote";
    platform::AtomicFileWriter running((folder / "Other.brainnote").string());
    ASSERT_TRUE(running.write("x", 1));
    for (const char* name : {"Session 3.brainnote.Ab12Cd", "Session 3.brainnote.x9Y8z7"})
        std::ofstream(folder / name) << "cut short";
    std::ofstream(folder / "Other.brainnote.Ab12Cd") << "another file's";
    EXPECT_EQ(platform::writeFileAtomically(note.string(), "whole", 5), "");
    EXPECT_EQ(entries(), 3) << "the note, the other file's leftover and the running save's file";
    EXPECT_TRUE(fs::exists(folder / "Other.brainnote.Ab12Cd"));
    EXPECT_EQ(text(note), "whole");
    // A second writer of the file the running one writes takes the leftover of that name and
    // leaves the running one's alone.
    platform::AtomicFileWriter second((folder / "Other.brainnote").string());
    ASSERT_TRUE(second.write("y", 1));
    EXPECT_FALSE(fs::exists(folder / "Other.brainnote.Ab12Cd"));
    EXPECT_EQ(running.commit(), "");
    EXPECT_EQ(text(folder / "Other.brainnote"), "x");
    EXPECT_EQ(second.commit(), "");
    EXPECT_EQ(text(folder / "Other.brainnote"), "y");
}

TEST(Checksum, Crc32OfTheCheckString) {
    EXPECT_EQ(platform::crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(platform::crc32("6789", 4, platform::crc32("12345", 5)), 0xCBF43926u) << "continued";
    EXPECT_EQ(platform::crc32("", 0), 0u);
}

// The sum taken eight bytes at a time agrees with a byte at a time at every alignment and
// every tail length, continued or not.
TEST(Checksum, Crc32AgreesWithTheBytewiseSumAtEveryAlignment) {
    auto bytewise = [](const uint8_t* p, size_t n, uint32_t crc) {
        crc = ~crc;
        while (n--) {
            crc ^= *p++;
            for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        return ~crc;
    };
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 197 + (i >> 3) * 31);
    for (size_t offset = 0; offset < 9; ++offset)
        for (size_t length : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{63}, size_t{250}}) {
            const uint8_t* p = bytes.data() + offset;
            EXPECT_EQ(platform::crc32(p, length), bytewise(p, length, 0)) << offset << " " << length;
            EXPECT_EQ(platform::crc32(p, length, 0x12345678u), bytewise(p, length, 0x12345678u))
                << offset << " " << length << " continued";
        }
}
