#pragma once
// Pieces the graph windows' builders share. Main thread only.
#include "platform/appkit/appkit.h"

// A small label (11 points) at (x, y), `w` wide, with an identifier when given.
inline platform::TextField* smallLabel(platform::View& v, double x, double y, double w, const char* text,
                                       const char* identifier = nullptr) {
    auto* t = static_cast<platform::TextField*>(
        v.addSubview(platform::TextField::label(platform::NSMakeRect(x, y, w, 18), text)));
    t->setFontSize(11);
    if (identifier) t->setIdentifier(identifier);
    return t;
}
