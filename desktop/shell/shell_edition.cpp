#include "desktop/shell/shell_edition.h"

namespace {
ShellEdition mainEdition;
ShellEdition* chosen = nullptr;
}  // namespace

ShellEdition& shellEdition() { return chosen ? *chosen : mainEdition; }
void setShellEdition(ShellEdition* edition) { chosen = edition; }

bool ShellEdition::keepsMenuItem(std::string_view) const { return true; }

std::string ShellEdition::menuTitle(std::string_view title) const { return std::string(title); }

const MovieRecordingStyle& ShellEdition::movieRecording() const {
    static constexpr MovieRecordingStyle style{"Untitled.mov", true, false};
    return style;
}

std::string ShellEdition::savedStateMacPath() const {
    return "~/Library/Saved Application State/com.tandor.Xelo.savedState/";
}
