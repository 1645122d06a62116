#include "desktop/analysis/fft_tables.h"

std::vector<int32_t> windtbl2(int n, char letter) { return windtbl(n, letter); }
std::vector<int> brevtbl2(int k, int form) { return brevtbl(k, form); }
std::vector<int> sintbl2(int k) { return sintbl(k); }

char windowLetterForChoice(int choice) {
    switch (choice) {
        case 1: return 't';
        case 2: return 'm';
        case 3: return 'n';
        case 4: return 'b';
        default: return 'r';
    }
}
