// The test host on its fixed synthetic input reproduces the stored report byte for byte
// (on a mismatch the actual report is written beside the build's copy for a look) and
// saves mesh 0 as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

TEST(QuarHost, ReproducesTheStoredReportAndSavesItsMesh) {
    const std::string report = std::string(QUAR_OUTPUT_DIR) + "/quar-host-report.actual.txt";
    const std::string png = std::string(QUAR_OUTPUT_DIR) + "/quar-host-mesh0.png";
    std::remove(report.c_str());
    std::remove(png.c_str());
    const std::string command =
        quoted(QUAR_HOST) + " --ticks 80 --report " + quoted(report) + " --png " + quoted(png);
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

}  // namespace
