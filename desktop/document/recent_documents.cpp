#include "desktop/document/recent_documents.h"

#include <algorithm>
#include <fstream>

RecentDocuments& RecentDocuments::shared() {
    static RecentDocuments* recent = new RecentDocuments();  // kept for the life of the process
    return *recent;
}

void RecentDocuments::keepIn(std::filesystem::path file) {
    file_ = std::move(file);
    paths_.clear();
    if (!file_.empty()) {
        std::ifstream in(file_);
        for (std::string line; std::getline(in, line) && paths_.size() < kMost;)
            if (!line.empty()) paths_.push_back(line);
    }
    ++version_;
}

void RecentDocuments::add(const std::string& path) {
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec) absolute = path;
    // A line of the file is one path.
    if (absolute.find('\n') != std::string::npos) return;
    paths_.erase(std::remove(paths_.begin(), paths_.end(), absolute), paths_.end());
    paths_.insert(paths_.begin(), absolute);
    if (paths_.size() > kMost) paths_.resize(kMost);
    changed();
}

void RecentDocuments::clear() {
    paths_.clear();
    changed();
}

void RecentDocuments::changed() {
    ++version_;
    if (file_.empty()) return;
    std::ofstream out(file_, std::ios::trunc);
    for (const std::string& p : paths_) out << p << '\n';
}
