#include "desktop/midi/window_kit.h"

#include <algorithm>
#include <cmath>

#include "desktop/midi/globals.h"

namespace midiwindow {

namespace {
constexpr const char* kFullChannels[10] = {"CH 1",
                                           "CH 2",
                                           "CH 3",
                                           "CH 4",
                                           "Coherence CH 1 & CH 2",
                                           "Coherence CH 3 & CH 4",
                                           "Coherence CH 1 & CH 3",
                                           "Coherence CH 2 & CH 4",
                                           "Coherence CH 1 & CH 4",
                                           "Coherence CH 2 & CH 3"};
const std::vector<std::string> kConfigChannels[3] = {
    {"CH 1", "-", "CH 1 Play only", "-", "-", "-", "-", "-"},
    {"CH 1 (L)", "CH 2 (R)", "CH 1 (L) Play only", "CH 2 (R) Play only", "Coherence", "Coherence Play only",
     "---", "---"},
    {"CH 1", "CH 2", "CH 3", "-", "Coherence CH 1 & CH 2", "--", "Coherence CH 1 & CH 3", "---"},
};

float finiteOrZero(double v) {
    const auto f = static_cast<float>(v);
    return std::isfinite(f) ? f : 0.0f;
}
}  // namespace

std::vector<std::string> dataChannelItems(int deviceConfig) {
    if (deviceConfig >= 0 && deviceConfig <= 2) return kConfigChannels[deviceConfig];
    return {std::begin(kFullChannels), std::end(kFullChannels)};
}

const char* dataChannelTitle(int row) { return row >= 0 && row < 10 ? kFullChannels[row] : kFullChannels[0]; }

std::vector<std::string> numberItems(int first, int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back(std::to_string(first + i));
    return items;
}

std::vector<std::string> channelItems() { return numberItems(1, 16); }

float typedFloat(const platform::Control* sender) {
    return sender ? finiteOrZero(platform::parseDoubleValue(sender->stringValue())) : 0.0f;
}

int typedInt(const platform::Control* sender) {
    return sender ? platform::parseIntValue(sender->stringValue()) : 0;
}

float senderFloat(const platform::Control* sender) {
    return sender ? finiteOrZero(sender->doubleValue()) : 0.0f;
}

int senderInt(const platform::Control* sender) { return sender ? sender->intValue() : 0; }

int selectedIndex(const platform::Control* sender) {
    auto* popup = dynamic_cast<const platform::PopUpButton*>(sender);
    return popup ? popup->indexOfSelectedItem() : -1;
}

int selectedTag(const platform::Control* sender) {
    auto* matrix = dynamic_cast<const platform::Matrix*>(sender);
    platform::Button* cell = matrix ? matrix->selectedCell() : nullptr;
    return cell ? cell->tag() : -1;
}

void FieldPair::show(std::string_view text) const {
    if (display) display->setStringValue(text);
}
void FieldPair::showNumber(float value) const { show(platform::formatNumber(value)); }
void FieldPair::showInt(int value) const { show(std::to_string(value)); }

void showState(platform::Button* button, int state) {
    if (button) button->setState(state != 0 ? 1 : 0);
}

void showValue(platform::Control* control, double value) {
    if (control) control->setDoubleValue(value);
}

void selectItem(platform::PopUpButton* popup, int index) {
    if (popup) popup->selectItemAtIndex(index);
}

void selectCell(platform::Matrix* matrix, int tag) {
    if (!matrix) return;
    if (!matrix->selectCellWithTag(tag)) matrix->deselectAllCells();
}

void setRange(platform::Slider* slider, double min, double max) {
    if (!slider) return;
    if (min > max) std::swap(min, max);
    const double value = slider->doubleValue();
    slider->setMinValue(min);
    slider->setMaxValue(max);
    slider->setDoubleValue(value);
}

void fill(platform::PopUpButton* popup, const std::vector<std::string>& items, int selected) {
    if (!popup) return;
    popup->removeAllItems();
    // Through the menu: the lists repeat titles ("-"), and each item keeps its place.
    for (const std::string& item : items) popup->menu().addItem(item);
    popup->selectItemAtIndex(selected);
}

void rebuildSetupMenu(platform::PopUpButton* popup, const std::string* names, int count, int current,
                      const FieldPair& number, const FieldPair& name) {
    if (popup) {
        popup->removeAllItems();
        // Through the menu: two set-ups may share a name and each keeps its place.
        for (int i = 0; i < count && !names[i].empty(); ++i) popup->menu().addItem(names[i]);
        popup->selectItemAtIndex(current);
    }
    number.showInt(current + 1);
    name.show(popup ? popup->titleOfSelectedItem() : std::string());
}

void renameItem(platform::PopUpButton* popup, int index, const std::string& name) {
    if (!popup) return;
    popup->removeItemAtIndex(index);
    popup->menu().insertItem(std::make_unique<platform::MenuItem>(name), index);
    popup->selectItemAtIndex(index);
}

void rebuildPortMenu(platform::PopUpButton* popup) {
    if (!popup) return;
    const int selected = popup->indexOfSelectedItem();
    popup->removeAllItems();
    const int n = std::min(findPortCountE.load(), kMIDIPortSlots);
    for (int i = 0; i < n; ++i) popup->menu().addItem(strMIDIport[i]);
    popup->selectItemAtIndex(selected);
}

}  // namespace midiwindow
