#pragma once

#include <filesystem>
#include <string>

// Images and documents the tests write for a person to look at land under
// build/<preset>/test-output/<area>/; the folder is made on first use.
std::filesystem::path testOutputFolder(const std::string& area);

// The full path of one such file, as a string for the writers that take one.
std::string testOutputPath(const std::string& area, const std::string& name);
