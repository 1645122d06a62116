#pragma once
// The brain notes opened or saved lately, newest first, as File > Open Recent lists them.
// Kept in memory; the program also keeps them in a file (one path a line) so that they
// outlive the run. Main thread only.
#include <filesystem>
#include <string>
#include <vector>

class RecentDocuments {
  public:
    static constexpr size_t kMost = 10;
    static RecentDocuments& shared();

    // Reads the list from file and writes it back there on every change; an empty path
    // keeps it in memory only (the default, so that tests leave no file behind).
    void keepIn(std::filesystem::path file);
    // path moves to the front (made absolute); the oldest past kMost drop out.
    void add(const std::string& path);
    void clear();
    const std::vector<std::string>& paths() const { return paths_; }
    // Counts the changes, so a menu rebuilds only when the list moved.
    unsigned version() const { return version_; }

  private:
    void changed();
    std::filesystem::path file_;
    std::vector<std::string> paths_;
    unsigned version_ = 0;
};
