#pragma once
// The clipboard viewer (interface "MainMenuCL"): the data types on a chosen pasteboard,
// the bytes of the selected type as a read-only hex and character dump made on demand,
// and saving those bytes to a file. Opening it asks the brain-note editor to put the
// current brain note on the general pasteboard. Main thread only.
//
// Sections: the dump string, its text storage, the window controller.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/appkit.h"

// 1 while a viewer window is open (set by every open, cleared by every release).
extern int OpenDataViwer;

// ---- The dump string ----------------------------------------------------------------------

// Characters (UTF-16 units) that are the dump of a block of bytes, bytesPerLine bytes a
// line, each line 4 × bytesPerLine + 13 characters:
//   "%08d: " offset, " %02x" per byte (three spaces per missing byte on a short last line),
//   two spaces, one character per byte (the byte itself for 32..126 and 160..254, else
//   "."; a space per missing byte), a line feed.
class LazyDataString {
  public:
    LazyDataString() = default;
    explicit LazyDataString(platform::Data data) : data_(std::move(data)) {}
    const platform::Data& data() const { return data_; }
    unsigned bytesPerLine() const { return bytesPerLine_; }
    size_t lineLength() const { return 4 * bytesPerLine_ + 13; }
    // ceil(bytes ÷ bytesPerLine) × lineLength; 0 for no bytes.
    size_t length() const;
    char16_t characterAtIndex(size_t index) const;
    // Only the lines the range touches are made. The range must lie inside the string.
    void getCharacters(char16_t* out, platform::TextRange range) const;

  private:
    // Writes line `line` (lineLength characters) to `out`.
    void makeLine(size_t line, char16_t* out) const;
    unsigned bytesPerLine_ = 10;
    platform::Data data_;
};

// ---- Its text storage ---------------------------------------------------------------------

// A read-only text storage over a LazyDataString with one attribute set for the whole
// text. Edits are logged and refused.
class LazyDataTextStorage : public platform::TextStorage {
  public:
    LazyDataTextStorage() : myString(std::make_shared<LazyDataString>()) {}

    const std::shared_ptr<const LazyDataString>& string() const { return myString; }
    // Ignored when it is the same string; reports an edit of the old characters.
    void setString(std::shared_ptr<const LazyDataString> string);
    void setData(const platform::Data& data) { setString(std::make_shared<LazyDataString>(data)); }
    const platform::Data& data() const { return myString->data(); }
    // Ignored when they are the same; reports an attribute edit over the whole text.
    void setAttributes(const platform::StorageAttributes& attributes);
    const platform::StorageAttributes& attributes() const { return myAttributes; }

    size_t length() const override { return myString->length(); }
    void getCharacters(char16_t* out, platform::TextRange range) const override {
        myString->getCharacters(out, range);
    }
    size_t fixedLineLength() const override { return myString->lineLength(); }
    const platform::StorageAttributes& attributesAtIndex(size_t index,
                                                         platform::TextRange* effectiveRange) const override;
    void replaceCharactersInRange(platform::TextRange range, std::u16string_view text) override;
    void setAttributes(const platform::StorageAttributes& attributes, platform::TextRange range) override;

  private:
    std::shared_ptr<const LazyDataString> myString;
    platform::StorageAttributes myAttributes;
};

// ---- The window controller ----------------------------------------------------------------

class Controller {
  public:
    Controller() = default;
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // ---- Outlets (made by the interface "MainMenuCL")
    platform::Matrix* typeMatrix = nullptr;
    platform::TextView* dataView = nullptr;
    platform::TextField* typeInfoField = nullptr;
    platform::Button* saveButton = nullptr;
    std::optional<std::string> pasteboardName;  // none: the general pasteboard
    int lastChangeCount = 0;
    std::vector<std::string> lastTypes;
    std::unique_ptr<platform::Window> Window;
    platform::MenuItem* menuItem_New = nullptr;

    void awakeFromNib();
    platform::Pasteboard& pasteboard();
    std::string humanVisibleNameForType(const std::string& type) const { return type; }
    void updateTypesList();
    void clearContents();
    // ---- Actions
    void showContents(platform::Control* sender);
    void setPasteboard(platform::Control* sender);
    void save(platform::Control* sender);
    void didEndSaveSheet(platform::SavePanel& sheet, int returnCode);
    void showTheWindow(platform::Window* window);
    void windowWillClose();

    // The storage the dump view shows (null before awakeFromNib).
    LazyDataTextStorage* storage() const;
};

// Registers the interface "MainMenuCL". Safe to call more than once.
void registerClipboardViewerInterface();
// The open viewers' controllers, oldest first (tests).
std::vector<Controller*> openClipboardViewers();
