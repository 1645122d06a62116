#include "platform/appkit/pasteboard.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/foundation/plist.h"

namespace platform {

Pasteboard& Pasteboard::generalPasteboard() { return pasteboardWithName(NSGeneralPboard); }

Pasteboard& Pasteboard::pasteboardWithName(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Pasteboard>, std::less<>> boards;
    std::lock_guard lock(mutex);
    auto it = boards.find(name);
    if (it == boards.end())
        it = boards.emplace(std::string(name), std::make_unique<Pasteboard>(std::string(name))).first;
    return *it->second;
}

int Pasteboard::declareTypes(std::vector<std::string> types) {
    std::lock_guard lock(mutex_);
    types_ = std::move(types);
    contents_.clear();
    return ++changeCount_;
}

std::vector<std::string> Pasteboard::types() const {
    std::lock_guard lock(mutex_);
    return types_;
}

bool Pasteboard::setData(const Data& data, std::string_view type) {
    std::lock_guard lock(mutex_);
    // Only declared types can be written.
    if (std::find(types_.begin(), types_.end(), type) == types_.end()) return false;
    contents_.insert_or_assign(std::string(type), data);
    return true;
}

bool Pasteboard::setString(std::string_view text, std::string_view type) {
    return setData(Data(text.data(), text.size()), type);
}

std::optional<Data> Pasteboard::dataForType(std::string_view type) const {
    std::lock_guard lock(mutex_);
    auto it = contents_.find(type);
    if (it == contents_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> Pasteboard::stringForType(std::string_view type) const {
    auto data = dataForType(type);
    if (!data) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(data->bytes()), data->length());
}

int Pasteboard::changeCount() const {
    std::lock_guard lock(mutex_);
    return changeCount_;
}

std::string Pasteboard::availableTypeFromArray(const std::vector<std::string>& types) const {
    std::lock_guard lock(mutex_);
    for (const auto& t : types)
        if (std::find(types_.begin(), types_.end(), t) != types_.end()) return t;
    return {};
}

bool Pasteboard::offersImage() const {
    return !availableTypeFromArray({std::begin(kImagePboardTypes), std::end(kImagePboardTypes)}).empty();
}

bool Pasteboard::setFileNames(const std::vector<std::string>& paths) {
    PlistValue::Array list;
    for (const auto& p : paths) list.emplace_back(p);
    return setString(writePlist(PlistValue(std::move(list))), NSFilenamesPboardType);
}

std::optional<std::vector<std::string>> Pasteboard::fileNames() const {
    auto text = stringForType(NSFilenamesPboardType);
    if (!text) return std::nullopt;
    auto value = parsePlist(*text);
    if (!value || !value->array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& e : *value->array()) {
        if (!e.string()) return std::nullopt;
        out.push_back(*e.string());
    }
    return out;
}

bool Pasteboard::setColor(const Color& c) {
    char text[128];
    std::snprintf(text, sizeof text, "%.17g %.17g %.17g %.17g", c.red, c.green, c.blue, c.alpha);
    return setString(text, NSColorPboardType);
}

std::optional<Color> Pasteboard::color() const {
    auto text = stringForType(NSColorPboardType);
    if (!text) return std::nullopt;
    Color c;
    if (std::sscanf(text->c_str(), "%lf %lf %lf %lf", &c.red, &c.green, &c.blue, &c.alpha) != 4)
        return std::nullopt;
    return c;
}

}  // namespace platform
