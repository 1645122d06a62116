#include "tests/support/test_output.h"

std::filesystem::path testOutputFolder(const std::string& area) {
    std::filesystem::path p = std::filesystem::path(XELO_BINARY_DIR) / "test-output" / area;
    std::filesystem::create_directories(p);
    return p;
}

std::string testOutputPath(const std::string& area, const std::string& name) {
    return (testOutputFolder(area) / name).string();
}
