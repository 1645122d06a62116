#pragma once
// One item of the file system as the media browser shows it: its paths, kind and icon,
// and its visible children (names starting with "." are never listed), read once and
// kept. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/image.h"

class FSNodeInfo {
  public:
    // A node for `relativePath` below `parent` (none: the relative path is the full path).
    // The parent is not owned and must outlive the node.
    static std::shared_ptr<FSNodeInfo> nodeWithParent(const FSNodeInfo* parent, std::string relativePath);
    FSNodeInfo(const FSNodeInfo* parent, std::string relativePath);

    // The visible children, in name order; read on the first request, then kept.
    const std::vector<std::shared_ptr<FSNodeInfo>>& subNodes();
    std::vector<std::shared_ptr<FSNodeInfo>> visibleSubNodes();

    bool isLink() const { return isLink_; }
    bool isDirectory() const { return isDirectory_; }
    bool isReadable() const { return isReadable_; }
    // The name is not empty and does not begin with ".".
    bool isVisible() const;
    // "Directory" or "Non-Directory"; sets selectDirectory to 1 or 0 to match.
    std::string fsType() const;
    std::string lastPathComponent() const;
    const std::string& relativePath() const { return relativePath_; }
    const std::string& absolutePath() const { return absolutePath_; }
    const FSNodeInfo* parentNode() const { return parentNode_; }
    // The item's icon at size × size: a folder or a page, with the link arrow over a link.
    std::shared_ptr<const platform::ImageRGBA> iconImageOfSize(int size) const;

  private:
    std::string relativePath_;
    const FSNodeInfo* parentNode_;
    std::string absolutePath_;
    bool isLink_ = false;
    bool isDirectory_ = false;
    bool isReadable_ = false;
    bool listed_ = false;
    std::vector<std::shared_ptr<FSNodeInfo>> subNodes_;
};
