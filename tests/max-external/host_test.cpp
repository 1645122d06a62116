// The test host on its fixed synthetic input reproduces the stored report byte for byte
// (on a mismatch the actual report is kept in the test's output folder for a look) and
// saves mesh 0 as a PNG there; it refuses a tick count out of range and an input that is no file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fifo.h"
#include "tests/support/test_output.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(QuarHost, ReproducesTheStoredReportAndSavesItsMesh) {
    const std::string report = testOutputPath("max-external", "quar-host-report.actual.txt");
    const std::string png = testOutputPath("max-external", "quar-host-mesh0.png");
    const std::string command =
        shellQuoted(QUAR_HOST) + " --ticks 80 --report " + shellQuoted(report) + " --png " + shellQuoted(png);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string want = readFile(std::string(QUAR_REFERENCE_DIR) + "/quar-host-report.txt");
    const std::string got = readFile(report);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(got, want) << "actual report: " << report;
    if (got == want) std::remove(report.c_str());
    const std::string image = readFile(png);
    ASSERT_GT(image.size(), 8u);
    EXPECT_EQ(image.substr(1, 3), "PNG");
}

// Runs the host with `arguments`; its exit status, and its error output in `errors`.
int runHost(const std::string& arguments, const std::string& folder, std::string& errors) {
    const std::string err = folder + "/errors.txt";
    const std::string command = shellQuoted(QUAR_HOST) + " " + arguments + " > /dev/null 2> " + shellQuoted(err);
    const int status = std::system(command.c_str());
    errors = readFile(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class QuarHostRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testFolder("quar host");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

// A tick count that is no whole number from 1 to 100,000 is refused with the usage line, not
// replaced by the default.
TEST_F(QuarHostRuns, ATickCountOutsideItsRangeIsRefusedWithTheUsageLine) {
    for (const char* ticks : {"0", "-3", "100001", "99999999999", "abc", "5x", ""}) {
        SCOPED_TRACE(std::string("--ticks '") + ticks + "'");
        std::string errors;
        EXPECT_EQ(runHost(std::string("--ticks ") + shellQuoted(ticks), dir_.string(), errors), 2);
        EXPECT_NE(errors.find("--ticks takes a whole number from 1 to 100000"), std::string::npos) << errors;
        EXPECT_NE(errors.find("usage: quar-host [--ticks N]"), std::string::npos) << errors;
    }
    const std::string report = (dir_ / "one.txt").string();
    std::string errors;
    ASSERT_EQ(runHost("--ticks 1 --report " + shellQuoted(report), dir_.string(), errors), 0) << errors;
    EXPECT_EQ(readFile(report).rfind("quar-host report: 1 ticks of 12 samples", 0), 0u) << readFile(report);
}

// An input that is a named pipe is not waited for: the host says it cannot read it.
TEST_F(QuarHostRuns, AnInputThatIsAPipeIsRefusedWithoutWaiting) {
    const std::string fifo = (dir_ / "samples").string();
    ASSERT_TRUE(makeFifo(fifo));
    int status = -1;
    std::string errors;
    EXPECT_TRUE(returnsWithoutAWriter(
        fifo, [&] { status = runHost("--input " + shellQuoted(fifo), dir_.string(), errors); }));
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("cannot read " + fifo + ": not a regular file"), std::string::npos) << errors;
}

}  // namespace
