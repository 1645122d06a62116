#pragma once
// The brain-note container: one old-style property-list dictionary (ASCII text) shared by
// brain notes, reference documents, preference files and the "Xelo Brain Note" pasteboard
// data. Keys, document types, the version fold and the reading gates live here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/data.h"
#include "platform/foundation/plist.h"

// Keys of the container.
inline constexpr const char* Xelo4DrawDocumentVersionKey = "Xelo5";
inline constexpr const char* Xelo4dataInfoKey = "Xelo4data";
inline constexpr const char* Xelo4GraphicsListKey = "Xelo4graphicsList";
inline constexpr const char* Xelo4dataCHInfoKeys[5] = {"Xelo4dataCH0", "Xelo4dataCH1", "Xelo4dataCH2",
                                                       "Xelo4dataCH3", "Xelo4dataCH4"};
inline constexpr int Xelo4CurrentDrawDocumentVersion = 505;

// Document types.
inline constexpr const char* Xelo4DrawDocumentType = "Xelo Brain Note";
inline constexpr const char* Xelo4refType = "Xelo Reference Data";
inline constexpr const char* NSPDFPboardType = "NSPDFPboardType";
inline constexpr const char* NSTIFFPboardType = "NSTIFFPboardType";

// Errors are reported as the platform's error values: a domain, a code and two texts.
inline constexpr const char* Xelo4ErrorDomain = "Xelo4ErrorDomain";
struct DocumentError {
    std::string domain;
    int code = 0;
    std::string localizedDescription;
    std::string localizedFailureReason;
};
// Code 1: the bytes are no property list. Code 2: an empty TIFF. Code 3: the file could not be
// written or read (our own addition; the texts say which file and why).
DocumentError documentUnreadableError();
DocumentError emptyTiffError();
DocumentError fileError(const std::string& description, const std::string& reason);

#include "desktop/document/version_gates.h"

// The version text of entry 5 folded into one number: the text read as decimal (a dot
// counts as the digit 0), then a.b.c.d -> 10000a + 100b + 10c + d when it is above 99999.
struct FoldedVersion {
    int n0 = 0, n1 = 0, n2 = 0, n3 = 0, n4 = 0, n5 = 0;  // the parts of the fold
    int number = 0;
};
FoldedVersion foldVersion(std::string_view versionText);

// The container as text and bytes.
platform::Data containerBytes(const platform::PlistValue& dictionary);
// Parses document bytes into the container dictionary; on failure nothing and (when a place
// is given) the code-1 error. A top-level value that is no dictionary counts as a failure.
std::optional<platform::PlistValue> drawDocumentDictionaryFromData(const platform::Data& data,
                                                                   DocumentError* error = nullptr);
// The same for preference files: no error is stored.
std::optional<platform::PlistValue> drawDocumentDictionaryFromPresetData(const platform::Data& data);

// The host's byte-order number as the general record stores it: 1234 little-endian, 4321 big.
int hostByteOrder();
// The operating system's name for the processor type ("x86_64").
std::string hostMachineType();
