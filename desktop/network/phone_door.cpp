#include "desktop/network/phone_door.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/net/socket.h"
#include "platform/paths/paths.h"

namespace {

// The address of a line as one spelling (what the listener would report); empty when the
// line holds none.
std::string canonical(const std::string& line) {
    std::istringstream words(line);
    std::string address;
    words >> address;
    return platform::net::peerAddressText(platform::net::peerAddressBytes(address));
}

}  // namespace

PhoneDoor::Verdict PhoneDoor::judge(const std::vector<uint8_t>& address) const {
    if (platform::net::isLoopbackPeer(address)) return Verdict::Take;
    const std::string text = platform::net::peerAddressText(address);
    if (text.empty()) return Verdict::Refuse;
    const auto paired = pairedPhones();
    if (std::find(paired.begin(), paired.end(), text) != paired.end()) return Verdict::Take;
    if (refused_.count(text)) return Verdict::Refuse;
    if (isAsking(text)) return Verdict::Ask;
    return questions_.size() < kMaxQuestions ? Verdict::Ask : Verdict::Full;
}

bool PhoneDoor::isAsking(const std::string& address) const {
    return std::find(questions_.begin(), questions_.end(), address) != questions_.end();
}

bool PhoneDoor::ask(const std::string& address) {
    if (isAsking(address)) return false;
    questions_.push_back(address);
    return true;
}

bool PhoneDoor::answer(const std::string& address, bool allow) {
    const auto it = std::find(questions_.begin(), questions_.end(), address);
    if (it == questions_.end()) return false;
    questions_.erase(it);
    if (!allow) {
        refused_.insert(address);
        return true;
    }
    if (!pair(address))
        platform::tellUserError("The paired phone %s could not be remembered in %s", address.c_str(),
                                (platform::paths::preferencesFolder() / kPairedPhonesFile).c_str());
    return true;
}

std::vector<std::string> PhoneDoor::pairedPhones() {
    std::vector<std::string> out;
    std::ifstream in(platform::paths::preferencesFolder() / kPairedPhonesFile);
    for (std::string line; std::getline(in, line);)
        if (std::string address = canonical(line); !address.empty()) out.push_back(std::move(address));
    return out;
}

bool PhoneDoor::pair(const std::string& address) {
    auto paired = pairedPhones();
    const std::string text = canonical(address);
    if (text.empty()) return false;
    if (std::find(paired.begin(), paired.end(), text) != paired.end()) return true;
    paired.push_back(text);
    std::string file;
    for (const auto& a : paired) file += a + "\n";
    const auto folder = platform::paths::preferencesFolder();
    return platform::makePrivateFolder(folder.string()).empty() &&
           platform::writeFileAtomically((folder / kPairedPhonesFile).string(), file.data(), file.size(),
                                         0600)
               .empty();
}
