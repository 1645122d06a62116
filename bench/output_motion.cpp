// One pass of the motion-command rules with all nine rules of channel 0 on, over the real
// analysis engine at 1,024 points and the real brain-state step: 18 band peaks, the rules'
// own band queries and two brain-state steps. The rules are set so that none presses a
// motion, so the pass itself is timed. x_goal_2ms is the pass's share of 2 ms (goal <= 1).
#include <benchmark/benchmark.h>

#include <cmath>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/output/VUdedadazeveAppController.h"
#include "desktop/output/globals.h"
#include "desktop/output/serial_output.h"

namespace {

void prepare() {
    auto& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(8192);
    for (int ch = 1; ch <= 4; ++ch)
        for (int i = 0; i < 4096; ++i)
            port.putIntToBuffer(ch, i, static_cast<int>(1000 * std::sin(0.02 * i * ch) + (i * 7919 % 97)));
    fftp = 1024;
    fftpX = 10;
    SampleSpeed = 256;
    ploop = 4096;
    AMFFT::sharedAMFFT().fftinit(10, 'n');
    AMFFT::sharedAMFFT().timerUpdate(nullptr);
    setOutputPause([](int) {});
    setMotionWait([](int) {});
    auto& c = VUdedadazeveAppController::sharedVUdedadazeveAppController();
    c.setpopupBrainChannel(0);
    for (int n = 0; n < kBrainStates; ++n) {
        OptionOutputSendBSPXZ[n][0] = 1;
        BSConditionPXZ[n][0] = 0;                  // V = N
        OptionOutputSendBSPPXintZ[n][0] = -12345;  // never met
    }
    OptionOutputSendBSPPXintZ[2][0] = 1000000000;  // steering never beats its threshold
    SerialOutPXZ = 1;
}

void BM_MotionRulePass(benchmark::State& state) {
    prepare();
    auto& c = VUdedadazeveAppController::sharedVUdedadazeveAppController();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        c.needupdateSerialOutNotification();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["x_goal_2ms"] = total / double(state.iterations()) / 0.002;
    SerialOutPXZ = 0;
}
BENCHMARK(BM_MotionRulePass)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
