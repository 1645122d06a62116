#include "tests/support/reference_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "tests/support/test_output.h"

void expectMatchesReference(const std::filesystem::path& reference, const std::string& actual,
                            const std::string& what) {
    if (const char* update = std::getenv("XELO_UPDATE_REFERENCES"); update && std::string_view(update) == "1")
        std::ofstream(reference, std::ios::binary) << actual;
    std::ifstream in(reference, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "no reference at " << reference;
        return;
    }
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != actual) {
        const std::string actualPath =
            testOutputPath("references", reference.filename().string() + ".actual");
        std::ofstream(actualPath, std::ios::binary) << actual;
        ADD_FAILURE() << what << " differs from " << reference << "; see " << actualPath;
    }
}
