// A bundle's entry: the unit of lorix.h as the LV2 plug-in LORIX_URI. Nothing but
// lv2_descriptor leaves the bundle, so each bundle keeps its own gainX and BSChannel.
#include <lv2/core/lv2.h>

#include "platform/au/au_lv2.h"
#include "plugin/lorix.h"

#ifndef LORIX_URI
#error "LORIX_URI names the bundle's plug-in"
#endif

const LV2_Descriptor* LORIX_FACTORY(uint32_t index) {
    return index == 0 ? platform::au::lv2Descriptor<LORIX_NAME>(LORIX_URI) : nullptr;
}

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) { return LORIX_FACTORY(index); }
