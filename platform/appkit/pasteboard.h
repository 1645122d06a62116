#pragma once
// In-process pasteboards: the general one and named ones, each holding data per type.
// Any thread.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/foundation/data.h"

namespace platform {

inline constexpr const char* NSStringPboardType = "NSStringPboardType";
inline constexpr const char* NSPDFPboardType = "NSPDFPboardType";
inline constexpr const char* NSTIFFPboardType = "NSTIFFPboardType";
inline constexpr const char* NSPNGPboardType = "Apple PNG pasteboard type";
inline constexpr const char* NSFilenamesPboardType = "NSFilenamesPboardType";
inline constexpr const char* NSColorPboardType = "NSColorPboardType";
inline constexpr const char* NSGeneralPboard = "Apple CFPasteboard general";
inline constexpr const char* NSFontPboard = "Apple CFPasteboard font";
inline constexpr const char* NSRulerPboard = "Apple CFPasteboard ruler";
inline constexpr const char* NSFindPboard = "Apple CFPasteboard find";
inline constexpr const char* NSDragPboard = "Apple CFPasteboard drag";
// The picture types the image class reads from a pasteboard, in order of preference.
inline constexpr const char* kImagePboardTypes[] = {NSTIFFPboardType, NSPNGPboardType};

class Pasteboard {
  public:
    static Pasteboard& generalPasteboard();
    static Pasteboard& pasteboardWithName(std::string_view name);

    const std::string& name() const { return name_; }
    // Declares the types about to be written and clears the old contents. Returns the
    // new change count.
    int declareTypes(std::vector<std::string> types);
    int clearContents() { return declareTypes({}); }
    std::vector<std::string> types() const;
    bool setData(const Data& data, std::string_view type);
    bool setString(std::string_view text, std::string_view type = NSStringPboardType);
    std::optional<Data> dataForType(std::string_view type) const;
    std::optional<std::string> stringForType(std::string_view type = NSStringPboardType) const;
    int changeCount() const;
    // The first of the types that the pasteboard offers; empty when it offers none.
    std::string availableTypeFromArray(const std::vector<std::string>& types) const;
    // Whether it offers one of the picture types.
    bool offersImage() const;

    // File names as a property list of texts; none when the type is absent or no such list.
    bool setFileNames(const std::vector<std::string>& paths);
    std::optional<std::vector<std::string>> fileNames() const;
    // A colour as four numbers "red green blue alpha" (0..1).
    bool setColor(const Color& color);
    std::optional<Color> color() const;

    explicit Pasteboard(std::string name) : name_(std::move(name)) {}

  private:
    std::string name_;
    mutable std::mutex mutex_;
    std::vector<std::string> types_;
    std::map<std::string, Data, std::less<>> contents_;
    int changeCount_ = 0;
};

// What a drop hands the view it lands on: the dragging pasteboard and, in window
// coordinates, where the pointer is and where the dragged picture's corner is.
struct DraggingInfo {
    Pasteboard* pasteboard = nullptr;
    Point location;
    Point imageLocation;
    // The operations the drag's source allows (every one unless it says otherwise).
    unsigned sourceOperationMask = ~0u;
};

enum DragOperation : unsigned {
    NSDragOperationNone = 0,
    NSDragOperationCopy = 1,
    NSDragOperationLink = 2,
    NSDragOperationGeneric = 4,
};

}  // namespace platform
