#pragma once
// A fresh folder of the test's own inside its process's folder (tests/support/test_output.h),
// removed with all it holds when it goes. `path` stays empty when none could be made.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/test_output.h"

struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& prefix = "xelo-test") {
        std::string pattern = (testFolder() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};
