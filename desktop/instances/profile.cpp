#include "desktop/instances/profile.h"

namespace instances {

namespace {
const InstanceProfile* current = &kProfiles[0];
}

const InstanceProfile& currentProfile() { return *current; }
void setCurrentProfile(const InstanceProfile& profile) { current = &profile; }

std::string ownTitle(std::string_view title, const InstanceProfile& profile) {
    std::string text(title);
    text += profile.titleSuffix;
    return text;
}

std::string numberedTitle(std::string_view kind, int number, const InstanceProfile& profile) {
    const std::string_view format = number == 1 ? profile.numberedTitleFirst : profile.numberedTitleOther;
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 2, "%@") == 0) {
            text += kind;
            ++i;
        } else if (format.compare(i, 2, "%d") == 0) {
            text += std::to_string(number);
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

std::string savedStateMacPath(const InstanceProfile& profile) {
    return "~/Library/Saved Application State/" + std::string(profile.savedStateFolder) + "/";
}

}  // namespace instances
