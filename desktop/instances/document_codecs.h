#pragma once
// The sound instances' document codecs: what their brain notes and preference files carry
// and how they read them where the main build does otherwise. The writer names the
// acquisition link by device type 0 alone; the band-MIDI group ends before the main
// build's controller row and the serial-output group before its third rule set, and the
// decoders read no more rows than these layouts have, so each build reads the other's
// files. Old files keep the buffer length their record gives.
#include "desktop/document/document_edition.h"
#include "desktop/settings/groups.h"

namespace instances {

const DocumentEdition& instanceDocumentEdition();
const settings::GroupLayouts& instanceGroupLayouts();

}  // namespace instances
