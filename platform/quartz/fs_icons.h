#pragma once
// The pictures a file browser shows for its items, drawn once per size with Cairo and
// kept for the life of the process: "FSIconImage-Default" (a page), "FSIconImage-Folder"
// (a folder) and "FSIconImage-LinkArrow" (the arrow drawn over a link's icon). Main thread
// only.
#include <memory>
#include <string_view>

#include "platform/appkit/image.h"

namespace platform {

inline constexpr const char* kFSIconDefault = "FSIconImage-Default";
inline constexpr const char* kFSIconFolder = "FSIconImage-Folder";
inline constexpr const char* kFSIconLinkArrow = "FSIconImage-LinkArrow";

// The named picture at size × size; null for a name not above or a size below 1.
std::shared_ptr<const ImageRGBA> namedIconImage(std::string_view name, int size);
// An item's icon: the folder or the page, with the link arrow composited over it for a link.
std::shared_ptr<const ImageRGBA> fileIconImage(bool isDirectory, bool isLink, int size);

}  // namespace platform
