#pragma once
// The editor every audio unit gets when it has none of its own: one slider per control input,
// expert ones included, with the parameter's name beside it. Main thread only; the editor acts
// on the unit, which must outlive it.
#include <memory>

#include "platform/appkit/view.h"
#include "platform/au/au.h"

std::unique_ptr<platform::View> genericEditorForUnit(platform::au::Unit& unit);
