#include "desktop/display-kit/window_edition.h"

namespace {

const WindowEdition kMain{.titleSuffix = "",
                          .numberedTitleFirst = "%@ : 1",
                          .numberedTitleOther = "%@ : %d",
                          .monitorOrigins = nullptr,
                          .noteChannelEntries = nullptr,
                          .soundPublishSetups = false,
                          .graphStepsUnderSwitchPanel = false,
                          .graphColourToBarGraphs = false,
                          .eegModel = true,
                          .soundLevelDecimals = 2};
const WindowEdition* current = &kMain;

// "%@" takes the kind, "%d" the number; nothing else in a format is special.
std::string expand(std::string_view format, std::string_view kind, int number) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == '@' || format[i + 1] == 'd')) {
            out += format[i + 1] == '@' ? std::string(kind) : std::to_string(number);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace

const WindowEdition& mainWindowEdition() { return kMain; }
const WindowEdition& windowEdition() { return *current; }
void setWindowEdition(const WindowEdition* edition) { current = edition ? edition : &kMain; }

std::string editionTitle(std::string_view title) { return std::string(title) + std::string(current->titleSuffix); }

std::string editionNumberedTitle(std::string_view kind, int number) {
    return expand(number == 1 ? current->numberedTitleFirst : current->numberedTitleOther, kind, number);
}
