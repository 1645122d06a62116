// The table handles: the window, sine and bit-reversal builders of every program that
// carries this analysis, held in handles of their own, and fftinit.
#include <cstdint>
#include <new>
#include <vector>

#include "common/spectral/tables.h"
#include "max-external/include/quarmix.h"

struct QuarTable {
    std::vector<int32_t> entries;
};

namespace {

QuarHandle wrap(std::vector<int32_t> entries) {
    if (entries.empty()) return nullptr;
    return new (std::nothrow) QuarTable{std::move(entries)};
}

QuarHandle wrapInts(const std::vector<int>& v) {
    if (v.empty()) return nullptr;
    std::vector<int32_t> entries;
    try {
        entries.assign(v.begin(), v.end());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return wrap(std::move(entries));
}

// Entry n of a window handle: the number the original scaled a windowed block by.
int32_t normalisation(int n, char typ) {
    switch (typ) {
        case 'b': return static_cast<int32_t>(9752.38094848 / n);
        case 'm': return static_cast<int32_t>(7585.185185185178 / n);
        case 'n':
        case 't': return static_cast<int32_t>(8192.0 / n);
        default: return 4096 / n;  // 'r'
    }
}

}  // namespace

extern "C" {

QuarHandle windtbl(int n, char typ) {
    std::vector<int32_t> weights = spectral::windtbl(n, typ);
    if (weights.empty()) return nullptr;
    try {
        weights.push_back(normalisation(n, typ));
        weights.push_back(0);  // the entry the table never writes
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return wrap(std::move(weights));
}

QuarHandle sintbl(int step) { return wrapInts(spectral::sintbl(step)); }

QuarHandle brevtbl(int step, int option) { return wrapInts(spectral::brevtbl(step, option)); }

const int32_t* quarTableEntries(QuarHandle table) { return table != nullptr ? table->entries.data() : nullptr; }

int quarTableSize(QuarHandle table) { return table != nullptr ? static_cast<int>(table->entries.size()) : 0; }

void quarDisposeTable(QuarHandle table) { delete table; }

void fftinit(int stepin, char typ) {
    quarDisposeTable(revs);
    quarDisposeTable(sine);
    quarDisposeTable(wind);
    revs = sine = wind = nullptr;
    // Beyond the fixed arrays no table is built, so the readers write nothing.
    if (stepin >= 1 && stepin <= 13) {
        revs = brevtbl(stepin, 1);
        sine = sintbl(stepin);
        wind = windtbl(1 << stepin, typ);
    }
    for (int c = 0; c < 4; ++c) {
        avCount[c] = 0;
        avPeakCount[c] = 0;
    }
}

}  // extern "C"
