#pragma once
// The brain-state counter, shared by the EEG brain states and the sound brain states: for
// each state BS0..BS8 and band 0..63 of a spectrum history, how many of the newest rows
// hold a value inside the state's window. What differs between the two (which table row
// gives the windows, how hertz become bands, how many rows each state counts, a gain) is
// the caller's: it fills a CountKey, the counter only counts.
//
// A counter keeps the counts of one history between steps: after a step it changes them
// by the row that entered and the row each state's window lost, as long as the history
// moved only through `willShift` and the key is the one of the last count; otherwise it
// counts again from the rows. No allocation; not locked (the owner of the history holds
// its lock around steps and counts).
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace bscount {

constexpr int kStates = 9;  // BS0 .. BS8
constexpr int kBands = 64;  // history columns that are counted

// Truncates toward zero like a C cast, but a value from a document that is not a number
// or does not fit an int cannot make the conversion undefined.
inline int truncToInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lim = 1.0e9;
    if (v > lim) return static_cast<int>(lim);
    if (v < -lim) return static_cast<int>(-lim);
    return static_cast<int>(v);
}

// The window of one state: bands lowBand..highBand, values ampLow..ampHigh (both ends
// included, after the division by the key's gain), over the newest `rows` rows.
struct StateWindow {
    int lowBand = 0, highBand = -1;
    double ampLow = 0.0, ampHigh = 0.0;
    int rows = 64;
};
// A window from table limits: hertz truncated and ordered, then divided by the band width
// (`bandOf` overrides the division, as the EEG's 64-band mode does); amplitudes ordered.
template <class BandOf>
StateWindow windowOf(float lowHz, float highHz, float ampLow, float ampHigh, int rows, BandOf bandOf) {
    StateWindow w;
    int low = truncToInt(lowHz), high = truncToInt(highHz);
    if (low > high) std::swap(low, high);
    w.lowBand = bandOf(low);
    w.highBand = bandOf(high);
    w.ampLow = ampLow;
    w.ampHigh = ampHigh;
    if (w.ampLow > w.ampHigh) std::swap(w.ampLow, w.ampHigh);
    w.rows = rows;
    return w;
}

// What a count is taken with; equal keys count alike.
struct CountKey {
    bool coherence = false;  // BS0: a coherence row counts at 9.5..10, a power row above 3
    int row = -1;            // table row the windows came from
    double gain = 1.0;       // history values are divided by it before the comparisons
    int bs0Rows = 0;
    // Last band BS0 counts in one band's count; the sound spectrum's also counts band 64
    // where its history has that column. The counts of every band stay within 0..63.
    int bs0LastBand = kBands - 1;
    int lowBand[kStates] = {}, highBand[kStates] = {}, rows[kStates] = {};
    double ampLow[kStates] = {}, ampHigh[kStates] = {};

    void setWindow(int state, const StateWindow& w) {
        lowBand[state] = w.lowBand;
        highBand[state] = w.highBand;
        rows[state] = w.rows;
        ampLow[state] = w.ampLow;
        ampHigh[state] = w.ampHigh;
    }
    bool operator==(const CountKey&) const = default;
};

// A history as the counter reads it: `rows` rows of `stride` doubles, at least kBands
// columns, row 0 newest and stored at row `top` of `data`, the older ones after it and
// around to the start.
struct HistoryView {
    const double* data = nullptr;
    int rows = 0;
    int stride = 0;
    int top = 0;
    const double* row(int r) const {
        int stored = r + top;
        if (stored >= rows) stored -= rows;
        return data + static_cast<long>(stored) * stride;
    }
};

// Rows a state counts over, bounded by the history.
inline int windowRows(const CountKey& key, int state, const HistoryView& h) {
    return std::clamp(state == 0 ? key.bs0Rows : key.rows[state], 0, h.rows);
}
inline int firstBand(const CountKey& key, int state) {
    return state == 0 ? 0 : std::max(key.lowBand[state], 0);
}
inline int lastBand(const CountKey& key, int state) {
    return state == 0 ? kBands - 1 : std::min(key.highBand[state], kBands - 1);
}

// Whether a history value counts for a state, `v` already divided by the gain.
inline bool counts(const CountKey& key, int state, double v) {
    if (state == 0) return key.coherence ? (v >= 9.5 && v <= 10.0) : v > 3.0;
    return v >= key.ampLow[state] && v <= key.ampHigh[state];
}

// The values `counts` takes for a state, as a closed range: BS0 of a power row counts
// everything above 3, that is from the next double on.
inline void countedRange(const CountKey& key, int state, double& low, double& high) {
    if (state != 0) {
        low = key.ampLow[state];
        high = key.ampHigh[state];
    } else if (key.coherence) {
        low = 9.5;
        high = 10.0;
    } else {
        low = std::nextafter(3.0, std::numeric_limits<double>::infinity());
        high = std::numeric_limits<double>::infinity();
    }
}

// Bit d (first <= d <= last, both within 0..63) set where low <= v[d] <= high; `v` holds
// kBands values.
inline std::uint64_t insideMask(const double* v, double low, double high, int first, int last) {
    std::uint64_t m = 0;
#if defined(__SSE2__)
    const __m128d lo = _mm_set1_pd(low), hi = _mm_set1_pd(high);
    for (int d = first & ~1; d <= last; d += 2) {
        const __m128d x = _mm_loadu_pd(v + d);
        const int inside = _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(x, lo), _mm_cmple_pd(x, hi)));
        m |= static_cast<std::uint64_t>(inside) << d;
    }
    const std::uint64_t below = (std::uint64_t{1} << first) - 1;
    const std::uint64_t above = last >= kBands - 1 ? 0 : ~((std::uint64_t{2} << last) - 1);
    return m & ~below & ~above;
#else
    for (int d = first; d <= last; ++d) m |= static_cast<std::uint64_t>(v[d] >= low && v[d] <= high) << d;
    return m;
#endif
}

// The count of one state (0..8) in one band (0..63, BS0 up to the key's last), read straight from the rows; 0 for a
// band outside the state's window.
inline int countBand(const CountKey& key, const HistoryView& h, int band, int state) {
    if (state < 0 || state >= kStates || band < firstBand(key, state)) return 0;
    const int last = state == 0 ? std::min(key.bs0LastBand, h.stride - 1) : lastBand(key, state);
    if (band > last) return 0;
    int n = 0;
    const int rows = windowRows(key, state, h);
    for (int i = 0; i < rows; ++i) n += counts(key, state, h.row(i)[band] / key.gain);
    return n;
}

class StateCounter {
  public:
    // Call before the history moves down one row over columns 0..columns-1: keeps the row
    // that drops out. A second move before the next count loses track and recounts.
    void willShift(const HistoryView& h, int columns) {
        if (moved_) valid_ = false;
        const int n = std::clamp(columns, 0, kBands);
        std::copy_n(h.row(h.rows - 1), n, leaving_);
        moved_ = true;
        movedColumns_ = n;
    }
    // The history changed in another way: the next count starts from the rows.
    void forget() { valid_ = false; }

    // Brings the counts up to date for `key` and returns them, [state][band]. With
    // `afterStep` a count following willShift only applies the rows that moved, calling
    // changed(state, band, count) for every count it changes, and returns through
    // `incremental` whether it did so (otherwise every count may have changed).
    template <class Changed>
    const int (&count(const CountKey& key, const HistoryView& h, bool afterStep, bool& incremental,
                      Changed&& changed))[kStates][kBands] {
        // v / gain; a power-of-two gain (1 and the coherence's 0.5 among them) multiplies
        // by its exact reciprocal instead, which rounds to the same value.
        int exponent = 0;
        const bool powerOfTwo =
            std::fabs(std::frexp(key.gain, &exponent)) == 0.5 && std::isnormal(1.0 / key.gain);
        const double inverse = 1.0 / key.gain;
        auto scaled = [&](double v) { return powerOfTwo ? v * inverse : v / key.gain; };
        incremental = afterStep && valid_ && moved_ && key_ == key;
        if (incremental) {
            // Per state, which bands hold a counted value in the entering row and in the row
            // leaving its window: a band changes by one where exactly one of them does.
            double entering[kBands], leaving[kBands];
            for (int d = 0; d < kBands; ++d) entering[d] = scaled(h.row(0)[d]);
            int leavingRows = -1;
            for (int state = 0; state < kStates; ++state) {
                changed_[state] = 0;
                const int rows = windowRows(key, state, h);
                const int first = firstBand(key, state);
                const int last = std::min(lastBand(key, state), movedColumns_ - 1);
                if (rows <= 0 || first > last) continue;
                if (rows != leavingRows) {
                    const double* leavingRow = rows < h.rows ? h.row(rows) : leaving_;
                    for (int d = 0; d < kBands; ++d) leaving[d] = scaled(leavingRow[d]);
                    leavingRows = rows;
                }
                double low = 0.0, high = 0.0;
                countedRange(key, state, low, high);
                const std::uint64_t in = insideMask(entering, low, high, first, last);
                const std::uint64_t out = insideMask(leaving, low, high, first, last);
                std::uint64_t moved = in ^ out;
                changed_[state] = moved;
                while (moved != 0) {
                    const int d = std::countr_zero(moved);
                    moved &= moved - 1;
                    n_[state][d] += (in >> d & 1) != 0 ? 1 : -1;
                    changed(state, d, n_[state][d]);
                }
            }
        } else {
            for (int state = 0; state < kStates; ++state) {
                const int rows = windowRows(key, state, h);
                std::fill_n(n_[state], kBands, 0);
                for (int d = firstBand(key, state); d <= lastBand(key, state); ++d) {
                    int c = 0;
                    for (int i = 0; i < rows; ++i) c += counts(key, state, scaled(h.row(i)[d]));
                    n_[state][d] = c;
                }
                changed_[state] = ~std::uint64_t{0};
            }
        }
        key_ = key;
        valid_ = true;
        moved_ = false;
        return n_;
    }
    const int (&count(const CountKey& key, const HistoryView& h, bool afterStep))[kStates][kBands] {
        bool incremental = false;
        return count(key, h, afterStep, incremental, [](int, int, int) {});
    }

    // Bands of each state whose count the last count may have changed: those that moved by
    // one after a step, every band otherwise.
    const std::uint64_t (&changedBands() const)[kStates] { return changed_; }

  private:
    bool valid_ = false;
    std::uint64_t changed_[kStates] = {};
    bool moved_ = false;
    int movedColumns_ = 0;
    double leaving_[kBands] = {};
    CountKey key_;
    int n_[kStates][kBands] = {};
};

}  // namespace bscount
