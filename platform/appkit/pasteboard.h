#pragma once
// In-process pasteboards: the general one and named ones, each holding data per type.
// Any thread.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/data.h"

namespace platform {

inline constexpr const char* NSStringPboardType = "NSStringPboardType";
inline constexpr const char* NSPDFPboardType = "NSPDFPboardType";
inline constexpr const char* NSTIFFPboardType = "NSTIFFPboardType";
inline constexpr const char* NSGeneralPboard = "Apple CFPasteboard general";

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

    explicit Pasteboard(std::string name) : name_(std::move(name)) {}

  private:
    std::string name_;
    mutable std::mutex mutex_;
    std::vector<std::string> types_;
    std::map<std::string, Data, std::less<>> contents_;
    int changeCount_ = 0;
};

}  // namespace platform
