#include "desktop/display-kit/window_alpha.h"

#include "platform/foundation/log.h"

void WindowAlphaKeeper::setWindowAlphaValue(float alpha) {
    *alpha_ = alpha;
    if (traceFormat_) platform::logf(traceFormat_, static_cast<double>(alpha));
}
