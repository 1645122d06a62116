#include "desktop/instances/document_codecs.h"

#include <algorithm>
#include <array>

namespace instances {

namespace {

// The instance acquires from the record device over Bluetooth (type 0) or from a serial
// device (every other type); it has no third kind.
DeviceLink instanceDeviceLink(int selectDevice) {
    return selectDevice == 0 ? DeviceLink::Bluetooth : DeviceLink::Serial;
}

constexpr DocumentEdition kDocument{instanceDeviceLink, false, "maxploop Open=%d\n", true};

constexpr size_t kPeakRowCount = 49;
constexpr size_t kBandRowCount = 57;    // without the controller row
constexpr size_t kOutputRowCount = 80;  // without the third rule set
constexpr size_t kOldOutputRowCount = 52;

struct Layouts {
    std::array<settings::Row, kPeakRowCount> peakRows{};
    settings::Group peak;
    settings::Group band;
    settings::Group output;
    settings::Group outputOld;
    settings::GroupLayouts layouts;

    Layouts()
        : peak(settings::peakMIDIGroup()),
          band(settings::bandMIDIGroup()),
          output(settings::outputPortGroup()),
          outputOld(settings::outputPortOldGroup()) {
        // The peak generator takes its timings from the stored array when it next sends;
        // the set-ups are not handed on one by one while the group is read.
        std::copy_n(peak.rows.begin(), kPeakRowCount, peakRows.begin());
        peakRows[4].afterElement = nullptr;
        peak.rows = peakRows;
        band.rows = band.rows.first(kBandRowCount);
        output.rows = output.rows.first(kOutputRowCount);
        outputOld.rows = outputOld.rows.first(kOldOutputRowCount);
        layouts = {&peak, &band, &output, &outputOld};
    }
};

}  // namespace

const DocumentEdition& instanceDocumentEdition() { return kDocument; }

const settings::GroupLayouts& instanceGroupLayouts() {
    static const Layouts layouts;
    return layouts.layouts;
}

}  // namespace instances
