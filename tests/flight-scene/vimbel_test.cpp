// The grey image reader: files in the current folder, the resource images it falls back
// to, the names it knows, and the handles it fetches.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flight-scene/libraries/Vimbel.h"
#include "flight-scene/libraries/resources.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/four_char_code.h"
#include "platform/foundation/log.h"
#include "tests/support/fifo.h"
#include "tests/support/test_output.h"

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> pattern(size_t size, int seed) {
    std::vector<unsigned char> v(size);
    for (size_t k = 0; k < size; ++k) v[k] = static_cast<unsigned char>((k * 7 + static_cast<size_t>(seed) * 13 + k / 256) & 0xff);
    return v;
}

size_t openFiles() {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) (void)e, ++n;
    return n;
}

flight::ResourceHandle* const kHandles[] = {&DataFromRes2000, &DataFromRes2001, &DataFromRes2002, &DataFromRes2003,
                                            &DataFromRes2004, &DataFromRes3000, &DataFromRes3001, &DataFromRes3002,
                                            &DataFromRes3003, &DataFromRes3004};

// Each test in a folder of its own as the current folder, with the reader's state as at
// start and the program's own resources.
class VimbelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        dir_ = testFolder(std::string("vimbel test ") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::current_path(dir_);
        if (const char* r = std::getenv("XELO_RESOURCES")) savedResources_ = r;
        reset();
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(dir_);
        if (savedResources_.empty())
            unsetenv("XELO_RESOURCES");
        else
            setenv("XELO_RESOURCES", savedResources_.c_str(), 1);
        reset();
    }
    static void reset() {
        for (auto* h : kHandles) *h = nullptr;
        flight::releaseResources();
        firsttimeForInit = 1;
        glidewaveTextureN = 0;
        std::free(imageBuffre0);
        std::free(imageBuffre1);
        imageBuffre0 = imageBuffre1 = nullptr;
    }
    // The program's resource file of that id.
    static std::vector<unsigned char> resource(int id) {
        return fileBytes(fs::path(platform::resourceFolder()) / "flight-scene" / ("DATA-" + std::to_string(id) + ".raw"));
    }
    // Reads, keeps the bytes, frees the image.
    static std::vector<unsigned char> read(const char* name, int& w, int& h, bool& got) {
        unsigned char* image = read_bwimage(name, &w, &h);
        got = image != nullptr;
        std::vector<unsigned char> bytes;
        if (image && w > 0 && h > 0) bytes.assign(image, image + static_cast<size_t>(w) * h);
        std::free(image);
        return bytes;
    }

    fs::path dir_, previous_;
    std::string savedResources_;
};

TEST_F(VimbelTest, FilesOfBothKindsAreReadAndCopiedUnderPrefixedNames) {
    struct Case {
        const char* name;
        int side;
        unsigned char** copy;
    };
    const Case cases[] = {{"roswellCrop", 256, &imageBuffre1},
                          {"roswellCrop.raw", 256, &imageBuffre1},
                          {"cydniaClouds", 128, &imageBuffre0},
                          {"cydniaClouds.grey", 128, &imageBuffre0}};
    const uint64_t fetches = flight::resourceFetchCount();
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = pattern(static_cast<size_t>(c.side) * c.side, ++seed);
        writeBytes(c.name, bytes);
        int w = 0, h = 0;
        bool got = false;
        EXPECT_EQ(read(c.name, w, h, got), bytes);
        EXPECT_EQ(w, c.side);
        EXPECT_EQ(h, c.side);
        ASSERT_NE(*c.copy, nullptr);
        EXPECT_EQ(std::vector<unsigned char>(*c.copy, *c.copy + bytes.size()), bytes);
    }
    EXPECT_EQ(flight::resourceFetchCount(), fetches);  // files fetch no resource
    EXPECT_EQ(firsttimeForInit, 1);
}

TEST_F(VimbelTest, OtherNamesGiveNoImageLeaveTheSizeAloneAndCloseTheFile) {
    fs::create_directories("dir");
    writeBytes("dir/roswellCrop", pattern(65536, 1));
    writeBytes("roswell", pattern(100, 2));
    writeBytes("RoswellCrop", pattern(65536, 3));
    const size_t before = openFiles();
    for (const char* name : {"dir/roswellCrop", "roswell", "RoswellCrop", "cydniaCloud", "", "missing"}) {
        SCOPED_TRACE(name);
        int w = -7, h = -8;
        EXPECT_EQ(read_bwimage(name, &w, &h), nullptr);
        EXPECT_EQ(w, -7);
        EXPECT_EQ(h, -8);
    }
    EXPECT_EQ(openFiles(), before);
    int w = -7, h = -8;
    EXPECT_EQ(read_bwimage(nullptr, &w, &h), nullptr);
    EXPECT_EQ(w, -7);
}

TEST_F(VimbelTest, AShortFileLeavesZerosAfterItsBytes) {
    const auto bytes = pattern(1000, 4);
    writeBytes("roswellCrop", bytes);
    int w = 0, h = 0;
    bool got = false;
    const auto image = read("roswellCrop", w, h, got);
    ASSERT_EQ(image.size(), 65536u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), image.begin()));
    EXPECT_TRUE(std::all_of(image.begin() + 1000, image.end(), [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(imageBuffre1 + 1000, imageBuffre1 + 65536, [](unsigned char b) { return b == 0; }));
}

TEST_F(VimbelTest, EveryFileReadReplacesTheCopy) {
    writeBytes("roswellCrop", pattern(65536, 5));
    int w = 0, h = 0;
    bool got = false;
    read("roswellCrop", w, h, got);
    writeBytes("roswellCrop", pattern(65536, 6));
    read("roswellCrop", w, h, got);
    EXPECT_EQ(std::vector<unsigned char>(imageBuffre1, imageBuffre1 + 65536), pattern(65536, 6));
}

TEST_F(VimbelTest, WithoutFilesTheChosenResourceImageIsRead) {
    struct Case {
        const char* name;
        int n, id, side;
    };
    const Case cases[] = {{"cydniaClouds", 3, 2003, 128}, {"roswellCrop", 0, 3000, 256}, {"roswellCrop", 4, 3004, 256},
                          {"cydniaClouds", 0, 2000, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        glidewaveTextureN = c.n;
        const auto expected = resource(c.id);
        ASSERT_EQ(expected.size(), static_cast<size_t>(c.side) * c.side);
        int w = 0, h = 0;
        bool got = false;
        EXPECT_EQ(read(c.name, w, h, got), expected);
        EXPECT_EQ(w, c.side);
        EXPECT_EQ(h, c.side);
    }
    EXPECT_EQ(firsttimeForInit, 0);
    EXPECT_EQ(imageBuffre0, nullptr);
    EXPECT_EQ(imageBuffre1, nullptr);
}

TEST_F(VimbelTest, TerrainReadsFetchTheirHandlesUntilTheFirstCloudRead) {
    int w = 0, h = 0;
    bool got = false;
    auto fetched = [last = flight::resourceFetchCount()]() mutable {
        const uint64_t now = flight::resourceFetchCount();
        const uint64_t n = now - last;
        last = now;
        return n;
    };
    read("roswellCrop", w, h, got);
    EXPECT_EQ(fetched(), 5u);
    read("roswellCrop", w, h, got);
    EXPECT_EQ(fetched(), 5u);  // again: the flag is still set
    EXPECT_EQ(firsttimeForInit, 1);
    for (auto* handle : {&DataFromRes3000, &DataFromRes3001, &DataFromRes3002, &DataFromRes3003, &DataFromRes3004})
        EXPECT_NE(*handle, nullptr);
    EXPECT_EQ(DataFromRes2000, nullptr);
    read("cydniaClouds", w, h, got);
    EXPECT_EQ(fetched(), 5u);
    EXPECT_EQ(firsttimeForInit, 0);
    read("roswellCrop", w, h, got);
    read("cydniaClouds", w, h, got);
    EXPECT_EQ(fetched(), 0u);  // every handle there, the flag clear
    // The same resource keeps its handle.
    EXPECT_EQ(flight::GetResource(platform::fourCharCode("DATA"), 3002), DataFromRes3002);
    EXPECT_EQ(flight::GetHandleSize(DataFromRes3002), 65536);
    EXPECT_EQ(flight::GetHandleSize(DataFromRes2002), 16384);
}

// A cloud read first clears the shared flag before any terrain handle was fetched; the
// terrain read after it fetches its own instead of reading handles it never had.
TEST_F(VimbelTest, ATerrainReadAfterTheFirstCloudReadStillFetchesItsHandles) {
    int w = 0, h = 0;
    bool got = false;
    glidewaveTextureN = 2;
    read("cydniaClouds", w, h, got);
    ASSERT_EQ(firsttimeForInit, 0);
    ASSERT_EQ(DataFromRes3002, nullptr);
    const auto image = read("roswellCrop", w, h, got);
    EXPECT_TRUE(got);
    EXPECT_EQ(image, resource(3002));
    EXPECT_EQ(firsttimeForInit, 0);
}

TEST_F(VimbelTest, AChoiceOutsideTheFiveGivesAZeroImage) {
    for (const int n : {-1, 5, 1000}) {
        for (const char* name : {"roswellCrop", "cydniaClouds"}) {
            SCOPED_TRACE(testing::Message() << name << " " << n);
            glidewaveTextureN = n;
            int w = 0, h = 0;
            bool got = false;
            const auto image = read(name, w, h, got);
            ASSERT_TRUE(got);
            ASSERT_EQ(image.size(), static_cast<size_t>(w) * h);
            EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](unsigned char b) { return b == 0; }));
        }
    }
}

TEST_F(VimbelTest, MissingOrShortResourcesGiveNoImageOrZerosAfterTheirBytes) {
    const fs::path own = dir_ / "own resources";
    fs::create_directories(own / "flight-scene");
    writeBytes(own / "flight-scene" / "DATA-3001.raw", pattern(10, 7));
    setenv("XELO_RESOURCES", own.c_str(), 1);
    int w = 0, h = 0;
    bool got = true;
    glidewaveTextureN = 0;  // no such file
    EXPECT_TRUE(read("roswellCrop", w, h, got).empty());
    EXPECT_FALSE(got);
    EXPECT_EQ(w, 256);
    glidewaveTextureN = 1;  // ten bytes
    const auto image = read("roswellCrop", w, h, got);
    ASSERT_TRUE(got);
    ASSERT_EQ(image.size(), 65536u);
    EXPECT_EQ(std::vector<unsigned char>(image.begin(), image.begin() + 10), pattern(10, 7));
    EXPECT_TRUE(std::all_of(image.begin() + 10, image.end(), [](unsigned char b) { return b == 0; }));
    glidewaveTextureN = 3;
    EXPECT_TRUE(read("cydniaClouds", w, h, got).empty());
    EXPECT_FALSE(got);
    EXPECT_EQ(firsttimeForInit, 0);
    EXPECT_EQ(flight::GetResource(platform::fourCharCode("DATA"), 9999), nullptr);
    EXPECT_EQ(flight::GetHandleSize(nullptr), 0);
}

// A named pipe (or a folder) under an image's name is no file: the image comes from the
// resources, at once, with a line saying why the name was not read.
TEST_F(VimbelTest, APipeOrAFolderUnderAnImagesNameIsNotWaitedForButPassedOver) {
    ASSERT_TRUE(makeFifo((dir_ / "roswellCrop").string()));
    fs::create_directories(dir_ / "cydniaClouds");
    platform::LogCapture log;
    int w = 0, h = 0;
    bool got = false;
    std::vector<unsigned char> terrain, clouds;
    EXPECT_TRUE(returnsWithoutAWriter((dir_ / "roswellCrop").string(), [&] {
        terrain = read("roswellCrop", w, h, got);
        clouds = read("cydniaClouds", w, h, got);
    }));
    EXPECT_EQ(terrain, resource(3000));
    EXPECT_EQ(clouds, resource(2000));
    EXPECT_NE(log.text().find("roswellCrop is not read: a named pipe, not a file"), std::string::npos)
        << log.text();
    EXPECT_NE(log.text().find("cydniaClouds is not read: a folder, not a file"), std::string::npos)
        << log.text();
    EXPECT_EQ(imageBuffre1, nullptr);
}

// Resources are files of the resource folder, which the environment may name: one that is a
// pipe is not waited for, and one larger than any resource may be is not read into memory.
TEST_F(VimbelTest, APipeOrAnOversizedFileIsNoResource) {
    const fs::path own = dir_ / "own resources";
    fs::create_directories(own / "flight-scene");
    ASSERT_TRUE(makeFifo((own / "flight-scene" / "DATA-3000.raw").string()));
    {
        // 600 MiB that take no disk: a file cut to that length holds only holes.
        std::ofstream(own / "flight-scene" / "DATA-3001.raw");
        fs::resize_file(own / "flight-scene" / "DATA-3001.raw", uintmax_t{600} << 20);
    }
    writeBytes(own / "flight-scene" / "DATA-3002.raw", pattern(65536, 9));
    setenv("XELO_RESOURCES", own.c_str(), 1);
    platform::LogCapture log;
    const uint32_t data = platform::fourCharCode("DATA");
    EXPECT_TRUE(returnsWithoutAWriter((own / "flight-scene" / "DATA-3000.raw").string(),
                                      [&] { EXPECT_EQ(flight::GetResource(data, 3000), nullptr); }));
    EXPECT_EQ(flight::GetResource(data, 3001), nullptr);
    EXPECT_NE(log.text().find("a named pipe, not a file"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("629145600 bytes, more than the 16777216 it may hold"),
              std::string::npos)
        << log.text();
    const flight::ResourceHandle h = flight::GetResource(data, 3002);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(flight::GetHandleSize(h), 65536);
    EXPECT_EQ(std::vector<unsigned char>(*h, *h + 65536), pattern(65536, 9));
}

}  // namespace
