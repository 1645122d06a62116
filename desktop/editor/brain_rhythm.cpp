// Brain rhythm, channel and view of a rectangle, as scripts read and set them: the rhythm is
// the band column of the backdrop the box covers, setting it adds a box over that band; the
// channel and the view remote-control the analysis window a script addressed through a
// window element (graphicWindowClass), or the transport, FFT size, port and sampling rate.
#include <cstdio>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/editor/editor_hooks.h"
#include "desktop/editor/shapes.h"
#include "platform/foundation/log.h"
#include "platform/script/applescript.h"
#include "platform/script/object_forms.h"

namespace {

using platform::fourCharCode;

// The band columns (x = 36 + 13.8 × Hz) in the order they are tested; the first match wins.
struct RhythmColumn {
    float minX, maxX, maxWidth;
    uint32_t code;
};
constexpr RhythmColumn kRhythmColumns[] = {
    {39, 62, 20, fourCharCode("eye ")},    {62, 104, 41, fourCharCode("delt")},
    {104, 150, 46, fourCharCode("thet")},  {150, 204, 53, fourCharCode("alph")},
    {204, 254, 48, fourCharCode("betl")},  {254, 312, 57, fourCharCode("betm")},
    {312, 414, 100, fourCharCode("beth")}, {414, 445, 33, fourCharCode("ganm")},
    {204, 445, 243, fourCharCode("beta")},
};

// The box each rhythm's make method adds: levels 4.05 to 20 over the band's column.
struct RhythmBox {
    uint32_t code;
    const char* name;  // the make method, for its trace line
    const char* element;
    const char* fill;
    int x, width;
    bool traces;
};
constexpr RhythmBox kRhythmBoxes[] = {
    {fourCharCode("eye "), "makeEyeRhythm", "box", "{65535, 65535, 400}", 40, 19, true},
    {fourCharCode("delt"), "makeDeltaRhythm", "rectangle", "{65535, 55535, 400}", 63, 40, true},
    {fourCharCode("thet"), "makeThetaRhythm", "box", "{65535, 45535, 400}", 105, 45, false},
    {fourCharCode("alph"), "makeAlphaRhythm", "box", "{65535, 35535, 400}", 151, 52, false},
    {fourCharCode("betl"), "makeBetaLRhythm", "box", "{65535, 25535, 400}", 205, 47, false},
    {fourCharCode("betm"), "makeBetaMRhythm", "box", "{65535, 15535, 400}", 255, 56, false},
    {fourCharCode("beth"), "makeBetaHRhythm", "box", "{65535, 05535, 400}", 313, 99, false},
    {fourCharCode("ganm"), "makeGammaRhythm", "box", "{65535, 0, 50400}", 415, 32, false},
    {fourCharCode("beta"), "makeBetaRhythm", "box", "{65535, 35535, 400}", 205, 239, false},
};

void makeRhythmBox(uint32_t code) {
    for (const RhythmBox& box : kRhythmBoxes) {
        if (box.code != code) continue;
        if (box.traces) platform::logf("%s\n", box.name);
        char text[256];
        std::snprintf(text, sizeof text,
                      "make new %s at end of document 1 with properties {fill "
                      "color:%s,x position:%d, y position:78, width:%d, height:177}",
                      box.element, box.fill, box.x, box.width);
        SimpleRunAppleScript(platform::tellSelf(text).c_str());
        return;
    }
}

// The column of each channel code in the shared view of each window kind 1..4.
struct ChannelRow {
    uint32_t code;
    int column[4];
};
constexpr ChannelRow kChannelColumns[] = {
    {fourCharCode("bcha"), {2, 4, 2, 2}}, {fourCharCode("bchb"), {3, 5, 3, 3}},
    {fourCharCode("bchd"), {4, 6, 4, 4}}, {fourCharCode("bche"), {5, 7, 5, 5}},
    {fourCharCode("bcba"), {0, 0, 0, 0}}, {fourCharCode("bcbb"), {1, 2, 1, 1}},
    {fourCharCode("bcca"), {6, 1, 6, 6}}, {fourCharCode("bccb"), {7, 3, 7, 7}},
};
constexpr ChannelRow kViewNumbers[] = {
    {fourCharCode("vien"), {10, 10, 10, 10}}, {fourCharCode("vief"), {11, 11, 11, 11}},
    {fourCharCode("vifr"), {7, 3, 1, 0}},     {fourCharCode("vile"), {7, 3, 3, 3}},
    {fourCharCode("viri"), {7, 3, 2, 2}},     {fourCharCode("vito"), {7, 3, 0, 1}},
    {fourCharCode("viam"), {12, 12, 12, 12}}, {fourCharCode("viah"), {13, 13, 13, 13}},
    {fourCharCode("viad"), {14, 14, 14, 14}}, {fourCharCode("vial"), {16, 16, 16, 16}},
    {fourCharCode("viaa"), {17, 17, 17, 17}},
};

// The codes that act the same whatever window kind is pending.
struct RemoteRow {
    uint32_t code;
    void (*act)();
};
template <auto Member, int Argument>
void callWith() {
    if (auto& hook = editorHooks().scripted.*Member) hook(Argument);
}
template <auto Member>
void call() {
    if (auto& hook = editorHooks().scripted.*Member) hook();
}
using Scripted = EditorHooks::ScriptedWindows;
constexpr RemoteRow kRemoteCodes[] = {
    {fourCharCode("bcbe"), [] { ploop = 0; }},
    {fourCharCode("bcfa"), callWith<&Scripted::setFFTpoint, 1>},
    {fourCharCode("bcfb"), callWith<&Scripted::setFFTpoint, 2>},
    {fourCharCode("bcfc"), callWith<&Scripted::setFFTpoint, 3>},
    {fourCharCode("bcpa"), callWith<&Scripted::setPause, 1>},
    {fourCharCode("bcpl"), call<&Scripted::setPlayMode>},
    {fourCharCode("bcre"), call<&Scripted::setRecMode>},
    {fourCharCode("bcof"), call<&Scripted::offPortByManualy>},
    {fourCharCode("bcon"), call<&Scripted::setAutoPortON>},
    {fourCharCode("bcsa"), callWith<&Scripted::setsamplingF, 4>},
    {fourCharCode("bcsb"), callWith<&Scripted::setsamplingF, 5>},
    {fourCharCode("bcsc"), callWith<&Scripted::setsamplingF, 6>},
};

template <class Row>
const Row* findCode(const Row* begin, const Row* end, uint32_t code) {
    for (const Row* row = begin; row != end; ++row)
        if (row->code == code) return row;
    return nullptr;
}

// Sends a table's number for the pending window kind to that kind's shared view, then
// clears the pending kind; false for a code outside the table.
bool sendToPendingView(const ChannelRow* row, std::function<void(int, int)> Scripted::*send) {
    if (!row) return false;
    const int kind = graphicWindowClass;
    if (kind >= 1 && kind <= 4)
        if (auto& hook = editorHooks().scripted.*send) hook(kind, row->column[kind - 1]);
    return true;
}

}  // namespace

uint32_t Xelo4Rectangle::brainRhythm() const {
    const float x = xPosition(), y = yPosition(), w = width(), h = height();
    uint32_t code = fourCharCode("ganm");
    if (y > 70 && y < 260 && h < 211) {
        for (const RhythmColumn& c : kRhythmColumns) {
            if (x > c.minX && x < c.maxX && w < c.maxWidth) {
                code = c.code;
                break;
            }
        }
    }
    platform::logf("brainRhythm %s\n", platform::fourCharText(code).c_str());
    return code;
}

void Xelo4Rectangle::setBrainRhythm(uint32_t code) {
    platform::logf("setBrainRhythm %s\n", platform::fourCharText(code).c_str());
    if (!findCode(std::begin(kRhythmBoxes), std::end(kRhythmBoxes), code)) {
        platform::replyWithError(platform::errAECoercionFail);
        return;
    }
    makeRhythmBox(code);
}

void Xelo4Rectangle::makeEyeRhythm() { makeRhythmBox(fourCharCode("eye ")); }
void Xelo4Rectangle::makeDeltaRhythm() { makeRhythmBox(fourCharCode("delt")); }
void Xelo4Rectangle::makeThetaRhythm() { makeRhythmBox(fourCharCode("thet")); }
void Xelo4Rectangle::makeAlphaRhythm() { makeRhythmBox(fourCharCode("alph")); }
void Xelo4Rectangle::makeBetaRhythm() { makeRhythmBox(fourCharCode("beta")); }
void Xelo4Rectangle::makeBetaLRhythm() { makeRhythmBox(fourCharCode("betl")); }
void Xelo4Rectangle::makeBetaMRhythm() { makeRhythmBox(fourCharCode("betm")); }
void Xelo4Rectangle::makeBetaHRhythm() { makeRhythmBox(fourCharCode("beth")); }
void Xelo4Rectangle::makeGammaRhythm() { makeRhythmBox(fourCharCode("ganm")); }

uint32_t Xelo4Rectangle::brainChannel() const {
    platform::logf("brainChannel\n");
    if (xPosition() > 151 && xPosition() < 419 && width() < 21 && height() < 201) return fourCharCode("bcha");
    return fourCharCode("bccb");
}

void Xelo4Rectangle::setBrainChannel(uint32_t code) {
    const ChannelRow* channel = findCode(std::begin(kChannelColumns), std::end(kChannelColumns), code);
    const RemoteRow* remote = findCode(std::begin(kRemoteCodes), std::end(kRemoteCodes), code);
    if (!channel && !remote) {
        platform::replyWithError(platform::errAECoercionFail);
        return;
    }
    platform::logf("setBrainChannel %s\n", platform::script::termOfCode("brainChannel", code).c_str());
    if (channel) {
        sendToPendingView(channel, &Scripted::setDemoNumberA);
    } else if (graphicWindowClass >= 1 && graphicWindowClass <= 4) {
        remote->act();
    }
    graphicWindowClass = 0;
}

uint32_t Xelo4Rectangle::view() const {
    platform::logf("view\n");
    return fourCharCode("vien");
}

void Xelo4Rectangle::setView(uint32_t code) {
    const ChannelRow* row = findCode(std::begin(kViewNumbers), std::end(kViewNumbers), code);
    if (!row) {
        platform::replyWithError(platform::errAECoercionFail);
        return;
    }
    platform::logf("setView %s\n", platform::script::termOfCode("view", code).c_str());
    sendToPendingView(row, &Scripted::setDemoNumberB);
    graphicWindowClass = 0;
}
