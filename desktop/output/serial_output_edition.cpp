#include "desktop/output/serial_output_edition.h"

#include <atomic>

namespace {

constexpr SerialOutputEdition kMainEdition{
    .linesEndThemselves = false,
    .devicePortFallback = true,
    .thirdRuleSet = true,
    .valueLinesApart = false,
    .closeSaysInside = true,
    .portOneLookedUpOnChange = false,
    .stopCommandBeforeClose = false,
    .portOneOpenSaysOk = false,
    .motionDeviceCommands = false,
};

std::atomic<const SerialOutputEdition*> installed{nullptr};

}  // namespace

const SerialOutputEdition& mainSerialOutputEdition() { return kMainEdition; }

const SerialOutputEdition& serialOutputEdition() {
    const SerialOutputEdition* e = installed.load(std::memory_order_acquire);
    return e ? *e : kMainEdition;
}

void setSerialOutputEdition(const SerialOutputEdition* edition) {
    installed.store(edition, std::memory_order_release);
}
