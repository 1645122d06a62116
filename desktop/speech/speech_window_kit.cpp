#include "desktop/speech/speech_window_kit.h"

#include <ctime>

#include "platform/appkit/alert.h"
#include "platform/foundation/utf8.h"

namespace speech_kit {

namespace {
std::function<std::string()>& dateSource() {
    static std::function<std::string()> source;
    return source;
}
}  // namespace

SpokenText spokenText(const platform::TextView& view) {
    SpokenText spoken;
    spoken.selection = view.selectedRange();
    if (spoken.selection.length > 0) {
        spoken.text = std::string(
            platform::utf8::substring(view.string(), spoken.selection.location, spoken.selection.length));
        spoken.offset = static_cast<uint32_t>(spoken.selection.location);
    } else {
        spoken.text = view.string();
    }
    return spoken;
}

void highlightWord(platform::TextView& view, uint32_t offset, platform::speech::CharacterRange word) {
    const platform::TextRange range{static_cast<size_t>(word.location) + offset, word.length};
    view.scrollRangeToVisible(range);
    view.setSelectedRange(range);
    view.display();
}

void fillVoicePopup(platform::PopUpButton& popup, int fixedItems, std::vector<std::string>* identifiers) {
    if (identifiers) identifiers->clear();
    while (popup.numberOfItems() > fixedItems) popup.removeItemAtIndex(popup.numberOfItems() - 1);
    for (const auto& voice : platform::speech::SpeechSynthesizer::availableVoices()) {
        if (identifiers) identifiers->push_back(voice.identifier);
        popup.menu().addItem(voice.name);  // two voices of one name keep their places
    }
}

std::optional<std::string> askSavePath(std::string_view fileName) {
    platform::SavePanel panel;
    panel.setPrompt("Save");
    if (panel.runModalForDirectory("", std::string(fileName)) != platform::NSOKButton) return std::nullopt;
    return panel.filename();
}

std::string logDate() {
    if (dateSource()) return dateSource()();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return text;
}

void setLogDateForTesting(std::function<std::string()> source) { dateSource() = std::move(source); }

}  // namespace speech_kit
