#pragma once
// Old-style (OpenStep) ASCII property lists: a value is a string, a data block, an array
// or a dictionary with string keys. The parser takes the text of any such list; the writer
// gives a deterministic, pure-ASCII text (sorted keys, four-space indentation, simple strings
// unquoted, every other string quoted with escapes, data as grouped hex digits in angle
// brackets), so writing the same value twice gives the same bytes. Any thread; values are
// plain data.
//
// Strings are held as UTF-8. The writer escapes every character outside printable ASCII
// (\n, \t and friends, \Uxxxx for the rest); a byte that is not part of valid UTF-8 is
// written as the Latin-1 character of the same number.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/data.h"

namespace platform {

class WorkerPool;

class PlistValue {
  public:
    using Array = std::vector<PlistValue>;
    using Dictionary = std::map<std::string, PlistValue, std::less<>>;
    enum class Kind { String, Data, Array, Dictionary };

    PlistValue() : value_(std::string()) {}
    PlistValue(std::string s) : value_(std::move(s)) {}
    PlistValue(const char* s) : value_(std::string(s)) {}
    PlistValue(std::string_view s) : value_(std::string(s)) {}
    PlistValue(Data d) : value_(std::move(d)) {}
    PlistValue(Array a) : value_(std::move(a)) {}
    PlistValue(Dictionary d) : value_(std::move(d)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isString() const { return kind() == Kind::String; }
    bool isData() const { return kind() == Kind::Data; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }

    // The value as that kind, or null when it is another kind.
    const std::string* string() const { return std::get_if<std::string>(&value_); }
    const Data* data() const { return std::get_if<Data>(&value_); }
    const Array* array() const { return std::get_if<Array>(&value_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }
    std::string* string() { return std::get_if<std::string>(&value_); }
    Array* array() { return std::get_if<Array>(&value_); }
    Dictionary* dictionary() { return std::get_if<Dictionary>(&value_); }

    // Dictionary lookup; null when this is no dictionary or has no such key.
    const PlistValue* find(std::string_view key) const;

    friend bool operator==(const PlistValue& a, const PlistValue& b) { return a.value_ == b.value_; }

  private:
    std::variant<std::string, Data, Array, Dictionary> value_;
};

struct PlistParseError {
    size_t line = 0;  // 1-based line of the fault
    std::string message;
};

// Parses one value (optionally surrounded by white space and comments). Nothing when the
// text is no property list; the error says where and why when a place is given.
std::optional<PlistValue> parsePlist(std::string_view text, PlistParseError* error = nullptr);

// The deterministic ASCII text of a value (a line feed follows a top-level container).
std::string writePlist(const PlistValue& value);

// Streaming. A document of hundreds of megabytes is written and read a piece at a time, so
// neither its text nor its large data blocks are ever held whole.

// Values of the top-level dictionary made only when the writer reaches their key, and
// dropped once written: a large data block exists only while it is being written.
using PlistLaterValues = std::map<std::string, std::function<PlistValue()>, std::less<>>;
// Receives the text in pieces of about a megabyte; returning false stops the writing.
using PlistTextSink = std::function<bool(std::string_view piece)>;
// Writes exactly the text writePlist() gives for `value` with the `later` entries added to
// it (a later entry replaces a key `value` also has). False when the sink stopped it.
bool writePlist(const PlistValue& value, const PlistLaterValues& later, const PlistTextSink& sink);

// A data block of the top-level dictionary that a file parse left in the file: where its
// text starts (the '<') and how many bytes it holds; for an array left there, where its
// text starts (the '(') and how many elements it holds. `marks` are places in its text, about
// a megabyte apart (a sixteenth in an array), where a byte (an element, just past a comma)
// begins: (offset in the file, bytes or elements before it), so a read can decode the pieces
// between them side by side.
struct PlistDataInFile {
    uint64_t offset = 0;
    uint64_t length = 0;
    std::vector<std::pair<uint64_t, uint64_t>> marks;
};
using PlistDataLeftInFile = std::map<std::string, PlistDataInFile, std::less<>>;
// Consecutive elements of an array read from a file: the index of the first and the elements.
using PlistElementRun = std::function<void(uint64_t first, std::span<const PlistValue> elements)>;

// A property-list file read a piece at a time. parse() gives the same value as parsePlist()
// on the file's text, except that the data blocks and arrays of top-level keys `leaveInFile`
// accepts are checked and measured but stay in the file: the dictionary holds an empty data
// value (an empty array) for them and `left` says where they are; readData() decodes a block
// later, readArray() gives an array's elements one at a time.
class PlistFile {
  public:
    PlistFile();
    ~PlistFile();
    PlistFile(const PlistFile&) = delete;
    PlistFile& operator=(const PlistFile&) = delete;

    // False when the path is no readable regular file.
    bool open(const std::string& path);
    // `progress` (when given) is told the share of the file passed while large blocks are
    // counted, on the calling thread.
    std::optional<PlistValue> parse(const std::function<bool(std::string_view key)>& leaveInFile,
                                    PlistDataLeftInFile* left, PlistParseError* error = nullptr,
                                    const std::function<void(double)>& progress = {});
    // Decodes the first `length` bytes (at most the block's own length) of a block left in
    // the file into `into`, a large block on several threads. False when the file no longer
    // holds them. Any thread (the file is only read).
    bool readData(const PlistDataInFile& block, uint8_t* into, size_t length) const;
    // Gives `each` the elements of an array left in the file, in order, one at a time; `each`
    // ends the read early by answering false. False when the file no longer holds the array
    // as parse() found it. Any thread.
    bool readArray(const PlistDataInFile& array, const std::function<bool(const PlistValue&)>& each) const;
    // Gives `each` the first `count` elements (at most the array's length) of an array left in
    // the file, in runs of consecutive elements; a large array is read on several threads, a
    // piece between two marks each, so runs come in order within a piece but from any thread
    // and pieces at once. False when the file no longer holds them as parse() found them (the
    // runs read before the fault were given). Any thread.
    bool readArrayElements(const PlistDataInFile& array, uint64_t count, const PlistElementRun& each) const;

  private:
    void close();
    // The threads that count and decode large blocks, made when first needed; poolMutex_
    // held.
    WorkerPool* pool() const;
    int fd_ = -1;
    uint64_t size_ = 0;  // when opened
    mutable std::mutex poolMutex_;
    mutable std::unique_ptr<WorkerPool> pool_;
};

// The string as the writer puts it: unquoted when every character is safe, else quoted.
std::string quotePlistString(std::string_view s);

}  // namespace platform
