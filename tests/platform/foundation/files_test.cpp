#include "platform/foundation/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct FilesTest : ::testing::Test {
    fs::path folder;
    void SetUp() override {
        char pattern[] = "/tmp/xelo-files-XXXXXX";
        folder = ::mkdtemp(pattern);
    }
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
