#pragma once
// What the brain-peak and the band MIDI windows share: the data-channel lists by
// channel configuration, the channel items, the reading of typed numbers, the text-field
// pairs, and the null-safe showing of a value in a control (a generator's class-wide
// instance has no controls, so every show on it does nothing). Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit/controls.h"

// Turn an outlet X-list into its list of names: XELO_PEAK_BUTTONS(XELO_OUTLET_NAME).
#define XELO_OUTLET_NAME(name) #name,
#define XELO_ENTRY_NAME(entry, display) #entry,
#define XELO_DISPLAY_NAME(entry, display) #display,

namespace midiwindow {

// The items of a data-channel pop-up for a channel configuration (0..3 one to four
// channels; any other value lists all ten sources). The item index is the source row.
std::vector<std::string> dataChannelItems(int deviceConfig);
// The name of source row 0..9 from the full list; "CH 1" for any other row.
const char* dataChannelTitle(int row);
// "1" .. "16".
std::vector<std::string> channelItems();
// "first" .. "first + count - 1".
std::vector<std::string> numberItems(int first, int count);

// A typed number as the window reads it: the leading number of the text, 0 without one;
// a value that is not a finite single-precision number also counts as 0, so that no NaN
// or infinity reaches the arrays the send threads read.
float typedFloat(const platform::Control* sender);
int typedInt(const platform::Control* sender);
// A sender's number value, 0 without a sender; non-finite values count as 0.
float senderFloat(const platform::Control* sender);
int senderInt(const platform::Control* sender);
// The index of the selected item of a pop-up sender (-1 for none or no pop-up).
int selectedIndex(const platform::Control* sender);
// The tag of a matrix sender's selected cell (-1 for none).
int selectedTag(const platform::Control* sender);

// An entry field and its display twin; every write goes to the display twin.
struct FieldPair {
    platform::TextField* entry = nullptr;
    platform::TextField* display = nullptr;
    void show(std::string_view text) const;
    void showNumber(float value) const;
    void showInt(int value) const;
};

// Null-safe shows.
void showState(platform::Button* button, int state);
void showValue(platform::Control* control, double value);
// Selects item `index`, or nothing when the index lies outside the list.
void selectItem(platform::PopUpButton* popup, int index);
void selectCell(platform::Matrix* matrix, int tag);
void setRange(platform::Slider* slider, double min, double max);
// Empties a pop-up, adds the items and selects `selected` (nothing outside the list).
void fill(platform::PopUpButton* popup, const std::vector<std::string>& items, int selected);
// The set-up menu: the names in set-up order up to the first empty one, the current
// set-up selected, its number (1-based) in `number` and its name in `name`.
void rebuildSetupMenu(platform::PopUpButton* popup, const std::string* names, int count, int current,
                      const FieldPair& number, const FieldPair& name);
// Renames item `index` of a set-up menu in place and selects it.
void renameItem(platform::PopUpButton* popup, int index, const std::string& name);
// The destination menu: the first listed destinations (at most 24) by name.
void rebuildPortMenu(platform::PopUpButton* popup);

}  // namespace midiwindow
