#include "platform/foundation/bundle.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

std::string resourceFolder() {
    const char* env = std::getenv("XELO_RESOURCES");
    if (env && *env) return env;
    // An installed program finds them in its prefix, PREFIX/share/xelo beside PREFIX/bin,
    // wherever the prefix was moved to; a program of a build tree, in the sources it was
    // built from.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = self.parent_path().parent_path() / "share" / "xelo";
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return XELO_DEFAULT_RESOURCES;
}

std::string pathForResource(std::string_view name, std::string_view type) {
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") return {};
    std::string file(name);
    if (!type.empty()) file += "." + std::string(type);
    const fs::path root = resourceFolder();
    std::error_code ec;
    if (fs::is_regular_file(root / file, ec)) return (root / file).string();
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec)) continue;
        const fs::path candidate = it->path() / file;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

}  // namespace platform
