// The protocol views' shared parts: the generator of the full-scale values, text sizes and
// labels, the session clock and the run state with the transport rewind, the timers and the
// trace lines of each class's profile row.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "desktop/acquisition/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/protocol_view.h"
#include "desktop/transport/TypeTextHere.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

namespace neurofeedback {

// [generator] --------------------------------------------------------------------------------

AdditiveRandom::AdditiveRandom(uint32_t seed) {
    // The library's seeding: a multiplicative congruential start of 31 words, then three
    // copies, then 310 outputs thrown away.
    int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
    ring_[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < 31; ++i) {
        const int32_t hi = word / 127773, lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        ring_[static_cast<size_t>(i)] = static_cast<uint32_t>(word);
    }
    for (int i = 31; i < 34; ++i) ring_[static_cast<size_t>(i)] = ring_[static_cast<size_t>(i - 31)];
    i_ = 34;
    for (int k = 0; k < 310; ++k) next();
}

int32_t AdditiveRandom::next() {
    auto at = [this](int i) -> uint32_t& { return ring_[static_cast<size_t>(i % 34)]; };
    const uint32_t r = at(i_ - 31) + at(i_ - 3);
    at(i_) = r;
    i_ = i_ % 34 + 34;  // keeps i_ - 31 non-negative
    ++i_;
    return static_cast<int32_t>(r >> 1);
}

float fullScaleFromGenerator(int draws) {
    AdditiveRandom generator(100);
    float largest = 0;
    for (int i = 0; i < draws; ++i) {
        const float value = static_cast<float>((generator.next() % (1 << 20)) - (1 << 19));
        largest = std::max(largest, static_cast<float>(static_cast<int>(std::fabs(value))));
    }
    return largest;
}

// [text] -------------------------------------------------------------------------------------

double readableTextSize(double namedSize) { return 6.0 + 3.0 * namedSize; }

void drawLabel(platform::Canvas2D& canvas, double x, double y, const char* text, double namedSize) {
    std::string_view t(text);
    if (!t.empty() && t.back() == '\n') t.remove_suffix(1);
    canvas.selectFont("Helvetica", readableTextSize(namedSize));
    canvas.showTextAtPoint(x, y, t);
}

// [view] -------------------------------------------------------------------------------------

ProtocolView::ProtocolView(platform::Rect frame, const ProtocolViewProfile& profile, SessionState& session)
    : QuartzView(frame), profile_(profile), session_(session) {
    if (*profile_.creationTraces[0]) platform::logf(profile_.creationTraces[0], 0);
}

ProtocolView::~ProtocolView() {
    for (auto& t : timers_)
        if (t) t->invalidate();
    platform::NSLog("%s", profile_.deallocTrace);
}

void ProtocolView::startSession() {
    platform::NSLog("%s", profile_.creationTraces[1]);
    // A session starts at the beginning of the data, except over a recording under way:
    // rewinding it would record the session over the samples taken since the recording
    // began. The session then starts where the recording stands, and nothing is lost.
    const bool recordingUnderWay = setRecModeX.load() == 1 && ploop.load() > ploopStart.load();
    if (!recordingUnderWay) TypeTextHere::sharedTypeTextHere().setGotoBeginning(1);
    session_.timeStart = ploop.load();
    session_.TotalSampling = 0;
}

void ProtocolView::awakeFromNib() {
    if (*profile_.awakeTrace) platform::logf(profile_.awakeTrace, 0);
    for (int n = 0; n < 2; ++n) {
        if (profile_.timerPeriods[n] <= 0) continue;
        timers_[n] = platform::RunLoop::main().scheduleTimer(profile_.timerPeriods[n], true,
                                                             [this, n] { timerFired(n); });
    }
    session_.runAll = 1;
}

void ProtocolView::windowWillClose() {
    for (auto& t : timers_) {
        if (t) t->invalidate();
        t.reset();
    }
    platform::NSLog("%s", profile_.closeTrace);
}

void ProtocolView::timerFired(int) {
    if (session_.runAll != 1) return;
    updateSampledData(1);
    setNeedsDisplay();
}

bool ProtocolView::timersRunning() const {
    return std::any_of(std::begin(timers_), std::end(timers_),
                       [](const auto& t) { return t && t->isValid(); });
}

double ProtocolView::elapsed() const {
    const int rate = SampleSpeed.load();
    if (rate <= 0) return 0;
    return (ploop.load() - session_.timeStart) / rate;
}

bool ProtocolView::sessionOver() const { return elapsed() >= sessionlength * 60.0; }

bool ProtocolView::countSample() {
    if (sessionOver()) {
        session_.TotalSampling = 0;
        session_.timeStart = ploop.load();
        session_.runAll = 0;
        return false;
    }
    session_.TotalSampling = std::min(session_.TotalSampling + 1, kLastSlot);
    return true;
}

std::string ProtocolView::statusText(double seconds) const {
    if (selectProtocolX < 0 || selectProtocolX >= kProtocolNames) return {};
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    char text[256];
    std::snprintf(text, sizeof text, profile_.statusFormats[selectProtocolX], sessionlength, minutes,
                  seconds - 60.0 * minutes);
    return text;
}

}  // namespace neurofeedback
