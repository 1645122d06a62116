#pragma once
// Pango pieces shared by the canvas and the text layout. Internal to platform/quartz.
#include <pango/pangocairo.h>

#include <string>
#include <string_view>

#include "platform/quartz/attributed_string.h"

namespace platform {

// Mac font names to the families fontconfig knows; a "-Bold" suffix selects bold.
void mapFamily(std::string_view mac, std::string& family, bool& bold);
// The fonts and colours of styled text as Pango attributes (the caller unrefs the list).
PangoAttrList* attributeListOf(const AttributedString& text);

}  // namespace platform
