#include "platform/appkit/combo_box.h"

namespace platform {

void ComboBox::removeAllItems() {
    items_.clear();
    selected_ = -1;
}

std::string ComboBox::itemObjectValueAtIndex(int index) const {
    if (index < 0 || index >= numberOfItems()) return {};
    return items_[static_cast<size_t>(index)];
}

void ComboBox::selectItemAtIndex(int index) {
    if (index < 0 || index >= numberOfItems()) {
        selected_ = -1;
        return;
    }
    selected_ = index;
    text_ = items_[static_cast<size_t>(index)];
    setNeedsDisplay();
}

void ComboBox::userSelectItem(int index) {
    if (!isEnabled() || index < 0 || index >= numberOfItems()) return;
    selectItemAtIndex(index);
    sendAction();
}

void ComboBox::userEdit(std::string_view text) {
    if (!isEnabled()) return;
    text_ = std::string(text);
    setNeedsDisplay();
    sendAction();
}

}  // namespace platform
