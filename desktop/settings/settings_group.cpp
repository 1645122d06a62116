#include "desktop/settings/settings_group.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "desktop/acquisition/conversion.h"
#include "platform/foundation/log.h"

namespace settings {

std::string intText(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

std::string realText(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return buffer;
}

std::string exactRealText(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

namespace {

// The texts of the exact kinds; what does not read as a number gives 0.
int exactInt(const std::string& text) {
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}
float exactReal(const std::string& text) {
    float v = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

}  // namespace

namespace {

void (*traceSink)(const std::string&) = nullptr;

void emit(const std::string& text) {
    if (traceSink) {
        traceSink(text);
        return;
    }
    platform::logText(text);
}

std::string formatted(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

}  // namespace

void setTraceSink(void (*sink)(const std::string&)) { traceSink = sink; }

void trace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(formatted(format, args));
    va_end(args);
}

namespace {

// A row's trace format holds exactly one conversion, of the row's own kind; the formats
// are this file's tables, never texts read from a document.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void traceInt(const char* format, int value) {
    char line[256];
    std::snprintf(line, sizeof line, format, value);
    emit(std::string(line) + "\n");
}
void traceReal(const char* format, float value) {
    char line[256];
    std::snprintf(line, sizeof line, format, static_cast<double>(value));
    emit(std::string(line) + "\n");
}
#pragma GCC diagnostic pop

// The instance and slot a stored setup stands for.
struct Place {
    int a = 0;
    int b = 0;
    bool label = false;
};

Place placeOf(const Group& g, int setup) {
    switch (g.shape) {
        case Shape::Single: return {};
        case Shape::Setups:
        case Shape::Mixed:
            if (g.labelled) return setup == 0 ? Place{0, 0, true} : Place{setup - 1, 0, false};
            return {setup, 0, false};
        case Shape::Records: {
            int record = setup / kSlots;
            int slot = setup % kSlots;
            if (record == 0) return {0, slot, true};
            return {record - 1, slot, false};
        }
    }
    return {};
}

std::string valueText(const Row& row, const Place& p) {
    switch (row.kind) {
        case Kind::Int:
        case Kind::IntAsReal: return intText(row.getI ? row.getI(p.a, p.b) : 0);
        case Kind::Real: return realText(row.getF ? row.getF(p.a, p.b) : 0.0f);
        case Kind::ExactInt: return intText(row.getI ? row.getI(p.a, p.b) : 0);
        case Kind::ExactReal: return exactRealText(row.getF ? row.getF(p.a, p.b) : 0.0f);
        case Kind::Text: return row.getS ? row.getS(p.a, p.b) : std::string();
        case Kind::Constant: return row.constant ? row.constant : "";
    }
    return {};
}

// The element indexes (and places) a row's decoder reads, in reading order.
struct Read {
    int index;
    Place place;
};

void readsOf(const Group& g, const Row& row, int r, std::vector<Read>& out) {
    out.clear();
    if (row.reads == Reads::None || row.kind == Kind::Constant) return;
    switch (g.shape) {
        case Shape::Single: out.push_back({r, {}}); return;
        case Shape::Setups:
        case Shape::Mixed: {
            int first = g.labelled ? 1 : 0;
            int last = row.reads == Reads::First ? first : setupsOf(g, r) - 1;
            for (int s = first; s <= last; ++s) out.push_back({elementIndex(g, r, s), placeOf(g, s)});
            return;
        }
        case Shape::Records:
            for (int k = 1; k < kRecords; ++k)
                for (int b = 0; b < kSlots; ++b) out.push_back({elementIndex(r, k, b), {k - 1, b, false}});
            return;
    }
}

const std::string* elementAt(const platform::PlistValue::Array& array, int index) {
    if (index < 0 || static_cast<size_t>(index) >= array.size()) return nullptr;
    return array[static_cast<size_t>(index)].string();
}

}  // namespace

std::optional<std::string> encodeElement(const Group& g, int row, int setup) {
    if (row < 0 || row >= static_cast<int>(g.rows.size()) || setup < 0 || setup >= setupsOf(g, row))
        return std::nullopt;
    if (row == 0) return intText(static_cast<int>(g.rows.size()));
    const Row& r = g.rows[static_cast<size_t>(row)];
    Place p = placeOf(g, setup);
    if (p.label) return std::string(r.label ? r.label : "");
    if (r.kind != Kind::Constant && r.saveIf && !r.saveIf()) return std::string(r.unsaved ? r.unsaved : "");
    std::string text = valueText(r, p);
    if (r.saveTrace && (g.shape == Shape::Single || setup == (g.labelled ? 1 : 0))) {
        if (r.kind == Kind::Real)
            traceReal(r.saveTrace, r.getF ? r.getF(p.a, p.b) : 0.0f);
        else if (r.kind == Kind::Int || r.kind == Kind::IntAsReal)
            traceInt(r.saveTrace, r.getI ? r.getI(p.a, p.b) : 0);
    }
    return text;
}

platform::PlistValue::Array encodeGroup(const Group& g) {
    platform::PlistValue::Array out;
    out.reserve(static_cast<size_t>(elementCount(g)));
    for (int r = 0; r < static_cast<int>(g.rows.size()); ++r)
        for (int s = 0; s < setupsOf(g, r); ++s) out.emplace_back(*encodeElement(g, r, s));
    return out;
}

DecodeResult decodeGroup(const Group& g, const platform::PlistValue& document, int version,
                         const DecodeOptions& options) {
    static const platform::PlistValue::Array kNone;
    const platform::PlistValue* value = document.find(g.key);
    const platform::PlistValue::Array& array = value && value->isArray() ? *value->array() : kNone;

    DecodeResult result;
    const std::string* first = elementAt(array, 0);
    const int stored = first ? srtToLong(first->c_str()) : 0;
    result.count = stored;
    if (g.countTrace) traceInt(g.countTrace, stored);
    if (g.versionTrace) traceInt(g.versionTrace, version);
    const int count = options.forcedCount ? *options.forcedCount : stored;
    const int known = static_cast<int>(g.rows.size());

    std::vector<Read> reads;
    for (int i = 0; i < count && i < known; ++i) {
        if (i == 0) {
            if (g.rowZeroTrace) traceInt(g.rowZeroTrace, stored);
            result.rowsApplied = 1;
            continue;
        }
        const Row& row = g.rows[static_cast<size_t>(i)];
        if (row.gate != 0 && version < row.gate) continue;
        if (row.readIf && !row.readIf()) continue;
        readsOf(g, row, i, reads);
        if (reads.empty()) {
            result.rowsApplied = i + 1;
            continue;
        }
        // A row is applied whole or not at all: a short array ends the group here.
        bool complete = true;
        for (const Read& rd : reads)
            if (!elementAt(array, rd.index)) complete = false;
        if (!complete) {
            result.truncated = true;
            break;
        }
        int lastInt = 0;
        float lastReal = 0.0f;
        for (const Read& rd : reads) {
            const std::string& text = *elementAt(array, rd.index);
            switch (row.kind) {
                case Kind::Int:
                    lastInt = srtToLong(text.c_str());
                    if (row.setI) row.setI(rd.place.a, rd.place.b, lastInt);
                    break;
                case Kind::IntAsReal:
                    lastInt = saturatingInt(static_cast<double>(srtToFloat(text.c_str())));
                    if (row.setI) row.setI(rd.place.a, rd.place.b, lastInt);
                    break;
                case Kind::Real:
                    lastReal = srtToFloat(text.c_str());
                    if (row.setF) row.setF(rd.place.a, rd.place.b, lastReal);
                    break;
                case Kind::ExactInt:
                    lastInt = exactInt(text);
                    if (row.setI) row.setI(rd.place.a, rd.place.b, lastInt);
                    break;
                case Kind::ExactReal:
                    lastReal = exactReal(text);
                    if (row.setF) row.setF(rd.place.a, rd.place.b, lastReal);
                    break;
                case Kind::Text:
                    if (row.setS) row.setS(rd.place.a, rd.place.b, text);
                    break;
                case Kind::Constant: break;
            }
            if (row.afterElement) row.afterElement(rd.place.a, rd.place.b);
        }
        const char* format = options.oldTraces && row.traceOld ? row.traceOld : row.trace;
        if (format && *format) {
            if (row.kind == Kind::Real)
                traceReal(format, lastReal);
            else if (row.kind != Kind::Text)
                traceInt(format, lastInt);
        }
        result.rowsApplied = i + 1;
    }
    return result;
}

}  // namespace settings
