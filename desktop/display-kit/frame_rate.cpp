#include "desktop/display-kit/frame_rate.h"

#include "platform/foundation/runloop.h"

namespace displaykit {

double FrameRateMeter::now() { return platform::RunLoop::main().clock().now(); }

double FrameRateMeter::filter(double input, double* s) {
    s[3] = input;
    s[1] = k1 * s[0] + k2 * (s[3] + s[2]);
    s[0] = s[1];
    s[2] = s[3];
    return s[1];
}

double FrameRateMeter::frame() {
    t1 = t2;
    t2 = now();
    t = t2 - t1;
    // Frames closer than 0.1 ms feed the difference itself, not a rate.
    if (t > 0.0001) t = 1 / t;
    return filter(t, th);
}

FrameRateMeter& frameRateMeter(MeterKind kind) {
    static FrameRateMeter meters[static_cast<int>(MeterKind::Count)];
    return meters[static_cast<int>(kind)];
}

}  // namespace displaykit

using displaykit::FrameRateMeter;
using displaykit::frameRateMeter;
using displaykit::MeterKind;

double mtimeat() { return FrameRateMeter::now(); }
double filterat(double input, double* state) { return FrameRateMeter::filter(input, state); }
double displayFPS() { return frameRateMeter(MeterKind::BarGraph).frame(); }
double mtimeatRawwave() { return FrameRateMeter::now(); }
double filteratRawwave(double input, double* state) { return FrameRateMeter::filter(input, state); }
double displayFPSRawwave() { return frameRateMeter(MeterKind::Rawwave).frame(); }
double displayFPSSound() { return frameRateMeter(MeterKind::BarGraphSound).frame(); }
double displayFPSRawwaveSound() { return frameRateMeter(MeterKind::RawwaveSound).frame(); }
