// Files read from paths others choose: only a regular file is opened (and read whole only up
// to a cap), a named pipe is refused without waiting for a writer, and the memory at hand
// keeps to the address-space limit.
#include "platform/foundation/input_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/files.h"
#include "tests/support/fifo.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

class InputFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testFolder("input files");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(InputFiles, ARegularFileOpensForBlockingReadsAndNothingElseOpensAtAll) {
    const std::string file = (dir_ / "plain").string(), fifo = (dir_ / "pipe").string();
    std::ofstream(file) << "bytes";
    ASSERT_TRUE(makeFifo(fifo));
    fs::create_symlink(file, dir_ / "to plain");
    fs::create_symlink(fifo, dir_ / "to pipe");

    for (const std::string& path : {file, (dir_ / "to plain").string()}) {
        SCOPED_TRACE(path);
        const int fd = platform::openRegularFile(path);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        char text[8] = {};
        EXPECT_EQ(::read(fd, text, sizeof text), 5);
        ::close(fd);
    }
    std::FILE* stream = platform::openRegularFileStream(file);
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);

    struct Case {
        std::string path;
        int error;
        const char* why;
    };
    const Case refused[] = {{fifo, EINVAL, "a named pipe, not a file"},
                            {(dir_ / "to pipe").string(), EINVAL, "a named pipe, not a file"},
                            {dir_.string(), EINVAL, "a folder, not a file"},
                            {"/dev/null", EINVAL, "a device, not a file"},
                            {(dir_ / "none").string(), ENOENT, ""}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(returnsWithoutAWriter(fifo, [&] {
            std::string why;
            EXPECT_EQ(platform::openRegularFile(c.path, &why), -1);
            EXPECT_EQ(errno, c.error);
            if (*c.why) {
                EXPECT_EQ(why, c.why);
            }
            EXPECT_FALSE(why.empty());
            EXPECT_EQ(platform::openRegularFileStream(c.path), nullptr);
        }));
    }
}

TEST_F(InputFiles, AWholeReadTakesTheFilesSizeAndRefusesMoreThanItsCap) {
    const std::string file = (dir_ / "plain").string(), fifo = (dir_ / "pipe").string();
    std::ofstream(file) << "twelve bytes";
    ASSERT_TRUE(makeFifo(fifo));
    const auto bytes = platform::readRegularFile(file, 12);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "twelve bytes");
    std::string why;
    EXPECT_FALSE(platform::readRegularFile(file, 11, &why));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(why, "12 bytes, more than the 11 it may hold");
    EXPECT_TRUE(returnsWithoutAWriter(fifo, [&] {
        EXPECT_FALSE(platform::readRegularFile(fifo, 100, &why));
        EXPECT_FALSE(platform::readWholeFile(fifo));
    }));
    EXPECT_EQ(why, "a named pipe, not a file");
    ASSERT_TRUE(platform::readWholeFile(file));
    EXPECT_EQ(platform::readWholeFile(file)->length(), 12u);
}

TEST(MemoryAtHand, KeepsToTheAddressSpaceLimit) {
    const uint64_t atHand = platform::memoryAtHand();
    EXPECT_GT(atHand, uint64_t{0});
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &saved), 0);
    uint64_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const uint64_t used = pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    constexpr uint64_t kRoom = uint64_t{256} << 20;
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < used + kRoom)
        GTEST_SKIP() << "the hard limit is too low";
    rlimit tight = saved;
    tight.rlim_cur = used + kRoom;
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
    const uint64_t limited = platform::memoryAtHand();
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &saved), 0);
    EXPECT_LE(limited, kRoom);
    EXPECT_GT(limited, kRoom / 2);
}

}  // namespace
