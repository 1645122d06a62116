#pragma once
// The live web link's account password lives here, never in a document, a preference file
// or a trace line: a per-user credential file (mode 0600) in the mapped preferences folder,
// holding one password per upload address and user name. Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// "<preferences folder>/Xelo Credentials".
std::filesystem::path credentialFilePath();

// The password stored for the address and user; nothing when none is stored or the file
// cannot be read.
std::optional<std::string> loadInternetPassword(std::string_view address, std::string_view user);

// Stores (an empty password: removes) the password of the address and user. The file is
// rewritten whole through a private temporary file and is never readable by others.
// False when it could not be written.
bool storeInternetPassword(std::string_view address, std::string_view user, std::string_view password);

}  // namespace settings
