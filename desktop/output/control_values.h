#pragma once
// What the output windows' actions read from their senders and show on their controls;
// a null control reads 0 and shows nothing. Main thread.
#include "platform/appkit/controls.h"

namespace controlvalues {

inline int intOf(platform::Control* sender) { return sender ? static_cast<int>(sender->doubleValue()) : 0; }
// A pop-up's selected item, any other control's value.
inline int indexOf(platform::Control* sender) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    return popup ? popup->indexOfSelectedItem() : intOf(sender);
}
inline void show(platform::Button* b, int value) {
    if (b) b->setState(value != 0);
}
// Selects item index, or none when the pop-up has no such item.
inline void select(platform::PopUpButton* p, int index) {
    if (p) p->selectItemAtIndex(index >= 0 && index < p->numberOfItems() ? index : -1);
}

}  // namespace controlvalues
