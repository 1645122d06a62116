// [information] Dates, time stamps, the channel count and the information texts of the
// transport panel.
#include <algorithm>
#include <cstdio>

#include "desktop/acquisition/conversion.h"
#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/transport/TypeTextHere.h"

namespace {

// The text globals behind the display fields, in the order of TypeTextHere::InfoField
// (the date field has none).
std::string* infoGlobal(int field) {
    static std::string* const globals[TypeTextHere::kInfoFieldCount] = {
        &currentTimePointTextStr,
        &MaxTimeTextStr,
        &StartTimeTextStr,
        &nameTextStr,
        &XeloversionTextStr,
        &totalchannelnumberTextStr,
        &infoTextStr,
        &comment1TextStr,
        &comment2TextStr,
        &dataTimeOpenTextStr,
        &RecordingFiledataTimelengthOpenTextStr,
        &nameOpenTextStr,
        &XeloversionOpenTextStr,
        &totalchannelnumberOpenTextStr,
        &infoOpenTextStr,
        &comment1OpenTextStr,
        &comment2OpenTextStr,
        nullptr};
    return field >= 0 && field < TypeTextHere::kInfoFieldCount ? globals[field] : nullptr;
}

// The byte strings of the dates hold 39 bytes and their terminator.
std::string cut39(const std::string& text) { return text.substr(0, std::min<size_t>(text.size(), 39)); }

std::string format(const std::tm& tm, const char* pattern) {
    char text[64];
    const size_t n = std::strftime(text, sizeof text, pattern, &tm);
    return std::string(text, n);
}

}  // namespace

std::string TypeTextHere::stampOf(int p, bool leadingBlank) {
    const int speed = SampleSpeed.load() > 0 ? SampleSpeed.load() : 1;
    const int s = p / speed;
    int ms = static_cast<int>((static_cast<long long>(p) - static_cast<long long>(s) * speed) * 1000 / speed);
    if (leadingBlank && ms < 0) ms = 0;
    const int hours = s / 3600;
    const int minutes = (s % 3600) / 60;
    const int seconds = (s % 3600) % 60;
    char text[64];
    std::snprintf(text, sizeof text, leadingBlank ? " %02d:%02d:%02d.%03d" : "%02d:%02d:%02d.%03d", hours,
                  minutes, seconds, ms);
    return text;
}

void TypeTextHere::timerStamp(int p, int maxT) {
    const std::string current = stampOf(p, true);
    currentTimePointTextStr = current;
    if (displayHere[kCurrentTime]) displayHere[kCurrentTime]->setStringValue(current);
    if (displayHere[kMaxTime]) displayHere[kMaxTime]->setStringValue(stampOf(maxT, true));
}

void TypeTextHere::startStamp(int p) {
    if (displayHere[kStartTime]) displayHere[kStartTime]->setStringValue(stampOf(p, false));
}

void TypeTextHere::totalChannelNumber(int n) {
    const std::string text = std::to_string(n);
    totalchannelnumberTextStr = text;
    if (displayHere[kChannels]) displayHere[kChannels]->setStringValue(text);
}

std::string TypeTextHere::getcurrentTimePointTextStrX() { return stampOf(ploop, true); }

std::string TypeTextHere::getStartfromMaxTimePointTextStrX() {
    return stampOf(std::max(maxploop.load() - ploopStart.load(), 0), true);
}

std::string TypeTextHere::gettotalchannelnumberTextStr() { return std::to_string(DeviceConfig + 1); }

std::string TypeTextHere::getdataTimeTextStr() { return CstrS; }

void TypeTextHere::NSStringToCX1(const std::string& text) { CstrS = cut39(text); }
void TypeTextHere::NSStringToCX2(const std::string& text) { CstrC = cut39(text); }

void TypeTextHere::GetStartTime(const std::string& t) {
    auto digit = [&t](size_t i) { return i < t.size() ? CharToInt(static_cast<unsigned char>(t[i])) : 0; };
    StartTime =
        (10 * digit(0) + digit(1)) * 3600 + (10 * digit(3) + digit(4)) * 60 + 10 * digit(6) + digit(7);
    StartTimeDouble = mtimeatNewwaveAX();
}

int TypeTextHere::getStartTime() { return StartTime; }

void TypeTextHere::setCalendarDate() {
    const std::tm now = calendarNow();
    const std::string date = format(now, "%a %d/%m/%Y %I:%M:%S %p");
    const std::string timeOfDay = format(now, "%I:%M:%S");
    if (CurrentText) CurrentText->setStringValue(setPauseX == 1 ? ": Stop" : ": Current");
    if (ploop < ploopStart + 300 && firsttimeSetCalander != 0) {
        GetStartTime(timeOfDay);
        if (dataTimeTextField) dataTimeTextField->setStringValue(date);
        if (dataTimeText2Field) dataTimeText2Field->setStringValue(date);
        NSStringToCX1(date);
        showBattery(true);
        firsttimeSetCalander = 0;
    } else if (ploop > 0) {
        showBattery(false);
    }
    if (dataTimeTextCField) dataTimeTextCField->setStringValue(date);
    if (dataTimeTextC2Field) dataTimeTextC2Field->setStringValue(date);
    NSStringToCX2(date);
}

namespace {
void showOpenedFileTexts(platform::TextField* const* fields) {
    for (int f = TypeTextHere::kDateOpen; f <= TypeTextHere::kComment2Open; ++f)
        if (fields[f]) fields[f]->setStringValue(*infoGlobal(f));
}
}  // namespace

void TypeTextHere::setAllText() {
    const std::string date = format(calendarNow(), "%a %d/%m/%Y %I:%M:%S %p");
    if (dataTimeTextField) dataTimeTextField->setStringValue(date);
    if (dataTimeText2Field) dataTimeText2Field->setStringValue(date);
    setCalendarDate();
    timerStamp(ploop, maxploop);
    startStamp(ploopStart);
    for (int f : {kName, kVersion, kInfo, kComment1, kComment2})
        if (displayHere[f]) displayHere[f]->setStringValue(*infoGlobal(f));
    totalChannelNumber(DeviceConfig + 1);
    showOpenedFileTexts(displayHere);
}

void TypeTextHere::setAllTextX() {
    setCalendarDate();
    timerStamp(ploop, maxploop);
    startStamp(ploopStart);
    totalChannelNumber(DeviceConfig + 1);
    showOpenedFileTexts(displayHere);
    if (StartToMaxTime) StartToMaxTime->setStringValue(getStartfromMaxTimePointTextStrX());
}

void TypeTextHere::sendText(int field, platform::Control* sender) {
    if (!sender) return;
    const std::string text = sender->stringValue();
    if (field >= 0 && field < kInfoFieldCount && displayHere[field]) displayHere[field]->setStringValue(text);
    if (field == kDataTime && displayHeredataTime) displayHeredataTime->setStringValue(text);
    if (std::string* global = infoGlobal(field)) *global = text;
}
