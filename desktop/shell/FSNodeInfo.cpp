#include "desktop/shell/FSNodeInfo.h"

#include <algorithm>
#include <filesystem>

#include "desktop/shell/globals.h"
#include "platform/foundation/files.h"
#include "platform/quartz/fs_icons.h"

namespace fs = std::filesystem;

std::shared_ptr<FSNodeInfo> FSNodeInfo::nodeWithParent(const FSNodeInfo* parent, std::string relativePath) {
    return std::make_shared<FSNodeInfo>(parent, std::move(relativePath));
}

FSNodeInfo::FSNodeInfo(const FSNodeInfo* parent, std::string relativePath)
    : relativePath_(std::move(relativePath)), parentNode_(parent) {
    if (!parent) {
        absolutePath_ = relativePath_;
    } else {
        // The root's "/" counts as empty, so a child of the root is "/" and its name.
        const std::string& head = parent->absolutePath();
        absolutePath_ = (head == "/" ? std::string() : head) + "/" + relativePath_;
    }
    std::error_code ec;
    isLink_ = fs::symlink_status(absolutePath_, ec).type() == fs::file_type::symlink;
    isDirectory_ = fs::is_directory(absolutePath_, ec);
    isReadable_ = platform::isReadableFileAtPath(absolutePath_);
}

bool FSNodeInfo::isVisible() const {
    const std::string name = lastPathComponent();
    return !name.empty() && name.front() != '.';
}

std::string FSNodeInfo::lastPathComponent() const {
    if (absolutePath_ == "/") return "/";
    std::string p = absolutePath_;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

const std::vector<std::shared_ptr<FSNodeInfo>>& FSNodeInfo::subNodes() {
    if (listed_) return subNodes_;
    listed_ = true;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(absolutePath_, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    for (std::string& name : names) {
        auto node = nodeWithParent(this, std::move(name));
        if (node->isVisible()) subNodes_.push_back(std::move(node));
    }
    return subNodes_;
}

std::vector<std::shared_ptr<FSNodeInfo>> FSNodeInfo::visibleSubNodes() {
    std::vector<std::shared_ptr<FSNodeInfo>> out;
    for (const auto& n : subNodes())
        if (n->isVisible()) out.push_back(n);
    return out;
}

std::string FSNodeInfo::fsType() const {
    selectDirectory = isDirectory_ ? 1 : 0;
    return isDirectory_ ? "Directory" : "Non-Directory";
}

std::shared_ptr<const platform::ImageRGBA> FSNodeInfo::iconImageOfSize(int size) const {
    auto icon = platform::fileIconImage(isDirectory_, isLink_, size);
    return icon ? icon : platform::namedIconImage(platform::kFSIconDefault, size);
}
