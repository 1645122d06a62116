#include "common/spectral/tables.h"

#include <cmath>
#include <new>

namespace spectral {

std::vector<int32_t> windtbl(int n, char letter) {
    std::vector<int32_t> table;
    if (n < 1) return table;
    if (letter != 'b' && letter != 'm' && letter != 'n' && letter != 'r' && letter != 't') return table;
    try {
        table.assign(static_cast<size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (letter == 'r') {
        for (auto& w : table) w = 32767;
        return table;
    }
    // 6.283185307 exactly: the tables must match those of stored analyses bit for bit.
    const double e = n > 1 ? 6.283185307 / (n - 1) : 0.0;
    for (int i = 0; i <= (n - 1) / 2; ++i) {
        double w = 0.0;
        switch (letter) {
            case 'b': w = (-0.5 * std::cos(i * e) + 0.42) + 0.08 * std::cos(2 * i * e); break;
            case 'm': w = std::cos(i * e) * -0.46 + 0.54; break;
            case 'n': w = (1.0 - std::cos(i * e)) * 0.5; break;
            case 't': w = n > 1 ? static_cast<double>(2 * i) / static_cast<double>(n - 1) : 0.0; break;
        }
        const int32_t v = static_cast<int32_t>(w * 32767.0);
        table[static_cast<size_t>(i)] = v;
        table[static_cast<size_t>(n - 1 - i)] = v;
    }
    return table;
}

std::vector<int> brevtbl(int k, int form) {
    if (k < 1 || k > 30) return {};
    std::vector<int> table;
    try {
        table.reserve(size_t{1} << k);
    } catch (const std::bad_alloc&) {
        return {};
    }
    table = {0, 1};
    for (int bit = 1; bit < k; ++bit) {
        const size_t len = table.size();
        table.resize(len * 2);
        for (size_t p = 0; p < len; ++p) {
            const int b = table[p];
            table[p] = 2 * b;
            table[p + len] = 2 * b + 1;
        }
    }
    if (form != 0) {
        for (int j = static_cast<int>(table.size()) - 1; j >= 0; --j) {
            if (table[static_cast<size_t>(j)] != 0)
                table[static_cast<size_t>(table[static_cast<size_t>(j)])] = 0;
        }
    }
    return table;
}

std::vector<int> sintbl(int k) {
    if (k < 1 || k > 30) return {};
    const int n = 1 << k;
    const int a = n / 2;
    std::vector<int> table;
    try {
        table.assign(static_cast<size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    for (int i = 0; i < a; ++i) {
        const int v = static_cast<int>(32767.0 * std::sin((3.1415926535 / a) * i));
        table[static_cast<size_t>(a + i)] = v;
        table[static_cast<size_t>(i)] = -v;
    }
    return table;
}

}  // namespace spectral
