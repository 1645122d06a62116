#pragma once
// Outputs compared with reference files kept beside the tests: on a mismatch the actual
// output is written as NAME.actual into the test's output folder (tests/support/
// test_output.h), never into the source tree; XELO_UPDATE_REFERENCES=1 rewrites the
// reference first.
#include <filesystem>
#include <string>

// Adds a test failure naming both files when `actual` differs from the reference.
void expectMatchesReference(const std::filesystem::path& reference, const std::string& actual,
                            const std::string& what = "the output");
