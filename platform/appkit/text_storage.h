#pragma once
// Text storage behind a text view: characters counted in UTF-16 units, read by range, so a
// storage may make its text on demand instead of holding it. A text view with a storage
// shows the storage's text. Main thread only.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/appkit/controls.h"

namespace platform {

// One set of attributes for a run of text: the font's family and size; a fixed-pitch
// font is the user's fixed-pitch font.
struct StorageAttributes {
    std::string font;
    double fontSize = 0;
    bool fixedPitch = false;
    friend bool operator==(const StorageAttributes&, const StorageAttributes&) = default;
};

// What an edit touched, as a storage reports it to its views.
enum TextStorageEditMask : unsigned {
    NSTextStorageEditedAttributes = 1,
    NSTextStorageEditedCharacters = 2,
};

class TextStorage {
  public:
    virtual ~TextStorage() = default;
    virtual size_t length() const = 0;
    // Copies the characters of `range` (which must lie inside the text) to `out`.
    virtual void getCharacters(char16_t* out, TextRange range) const = 0;
    virtual void replaceCharactersInRange(TextRange range, std::u16string_view text) = 0;
    virtual void setAttributes(const StorageAttributes& attributes, TextRange range) = 0;
    // The attributes at a character and the run they hold over.
    virtual const StorageAttributes& attributesAtIndex(size_t index, TextRange* effectiveRange) const = 0;
    // Lines of one length (line feed included); 0 when lines differ. A view uses it to
    // read only the lines it shows.
    virtual size_t fixedLineLength() const { return 0; }

    // The characters of a range as UTF-8 (the range cut back to the text).
    std::string substring(TextRange range) const;

    // Reports an edit to the storage's views; they redraw.
    void edited(unsigned mask, TextRange range, long changeInLength);
    int editCount() const { return edits_; }
    struct Edit {
        unsigned mask = 0;
        TextRange range;
        long changeInLength = 0;
    };
    const Edit& lastEdit() const { return lastEdit_; }
    std::function<void()> onEdit;

  private:
    int edits_ = 0;
    Edit lastEdit_;
};

// UTF-16 units to UTF-8.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace platform
