#include "desktop/document/format.h"

#include <bit>

#include "desktop/acquisition/conversion.h"
#include "desktop/document/numbers.h"
#include "platform/foundation/system.h"

DocumentError documentUnreadableError() {
    return {Xelo4ErrorDomain, 1, "Xelo4 document data could not be read for an unknown reason.",
            "An unknown error occured."};
}

DocumentError emptyTiffError() {
    return {Xelo4ErrorDomain, 2, "A TIFF image could not be made because it would be empty.",
            "The TIFF image would be empty."};
}

DocumentError fileError(const std::string& description, const std::string& reason) {
    return {Xelo4ErrorDomain, 3, description, reason};
}

FoldedVersion foldVersion(std::string_view versionText) {
    std::string text(versionText);
    FoldedVersion f;
    int v = srtToLong(text.c_str());
    f.n0 = v;
    f.number = v;
    if (v > 99999) {
        f.n1 = v / 10000;
        f.n2 = v / 100 - f.n1 * 100;
        f.n3 = f.n1 * 100 + f.n2 * 10;
        f.n4 = v / 10;
        f.n5 = v - f.n4 * 10;
        f.number = f.n3 + f.n5;
    }
    return f;
}

platform::Data containerBytes(const platform::PlistValue& dictionary) {
    std::string text = platform::writePlist(dictionary);
    return platform::Data(text.data(), text.size());
}

std::optional<platform::PlistValue> drawDocumentDictionaryFromData(const platform::Data& data,
                                                                   DocumentError* error) {
    auto bytes = data.span();
    auto value =
        platform::parsePlist(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!value || !value->isDictionary()) {
        if (error) *error = documentUnreadableError();
        return std::nullopt;
    }
    return value;
}

std::optional<platform::PlistValue> drawDocumentDictionaryFromPresetData(const platform::Data& data) {
    return drawDocumentDictionaryFromData(data, nullptr);
}

int hostByteOrder() { return std::endian::native == std::endian::little ? 1234 : 4321; }

std::string hostMachineType() { return platform::hostMachineType(); }
