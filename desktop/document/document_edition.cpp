#include "desktop/document/document_edition.h"

namespace {

DeviceLink mainDeviceLink(int selectDevice) {
    switch (selectDevice) {
        case 0:
        case 2:
        case 3: return DeviceLink::Bluetooth;
        case 1: return DeviceLink::Serial;
        default: return DeviceLink::None;
    }
}

constexpr DocumentEdition kMain{mainDeviceLink, true, "maxploop Open =%d\n", false};

const DocumentEdition* current = &kMain;

}  // namespace

const DocumentEdition& mainDocumentEdition() { return kMain; }
const DocumentEdition& documentEdition() { return *current; }
void setDocumentEdition(const DocumentEdition* edition) { current = edition ? edition : &kMain; }
