#pragma once
// What every speech window does alike: the text to speak from a text view and its
// selection, the spoken word highlighted in the view, the voice popup, the save panel
// and the time stamp of log lines. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit/controls.h"
#include "platform/speech/speech.h"

namespace speech_kit {

// The text a button speech speaks: the selection when there is one, else all of it;
// `offset` is where it starts in the view, `selection` the selection to give back.
struct SpokenText {
    std::string text;
    uint32_t offset = 0;
    platform::TextRange selection;
};
SpokenText spokenText(const platform::TextView& view);

// Shows the spoken word (its range in the spoken text shifted by `offset`) as the
// view's selection, scrolled into view and drawn at once.
void highlightWord(platform::TextView& view, uint32_t offset, platform::speech::CharacterRange word);

// Empties the popup down to its `fixedItems` entries, then adds one entry per voice by
// name; the voices' identifiers in popup order go to `identifiers` when given.
void fillVoicePopup(platform::PopUpButton& popup, int fixedItems,
                    std::vector<std::string>* identifiers = nullptr);

// A modal save panel with the prompt "Save" proposing `fileName`; the chosen path.
std::optional<std::string> askSavePath(std::string_view fileName);

// Local date and time as log lines begin: "2012-04-05 14:03:27 +0900". Tests fix it.
std::string logDate();
void setLogDateForTesting(std::function<std::string()> source);

}  // namespace speech_kit
