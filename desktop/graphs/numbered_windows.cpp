#include "desktop/graphs/numbered_windows.h"

#include <algorithm>
#include <cstdio>

#include "desktop/display-kit/window_edition.h"
#include "platform/foundation/log.h"

namespace {
int listed(const NumberedWindowKind& k) { return std::clamp(*k.count, 0, kNumberedPlaces); }
}  // namespace

int numberedWindowReturn(const NumberedWindowKind& k, int windowNumber) {
    int result = 1;
    for (int i = 1; i <= listed(k); ++i)
        if (k.list[i] == windowNumber) result = i;
    return std::clamp(result, 1, kNumberedPlaces);
}

bool numberedWindowHasRoom(const NumberedWindowKind& k) {
    if (*k.count < kNumberedPlaces) return true;
    // A twelfth window would have to share a number, and with it another window's slots.
    platform::NSLog("%s: %d windows are open, no room for another", k.titleBase, kNumberedPlaces);
    platform::NSBeep();
    return false;
}

bool numberedWindowRegister(const NumberedWindowKind& k, int windowNumber) {
    if (!numberedWindowHasRoom(k)) return false;
    *k.count = std::clamp(*k.count + 1, 1, kNumberedPlaces);
    k.list[*k.count] = windowNumber;
    return true;
}

int numberedWindowRemove(const NumberedWindowKind& k, int windowNumber) {
    const int count = listed(k);
    *k.count = std::clamp(*k.count - 1, 0, kNumberedPlaces);
    int place = 0;
    for (int i = 1; i <= count; ++i)
        if (k.list[i] == windowNumber) place = i;
    if (place == 0) return 0;
    for (int j = place; j < count; ++j) {
        k.list[j] = k.list[j + 1];
        k.frames[j] = k.frames[j + 1];
        for (int* a : k.intSlots) a[j] = a[j + 1];
        for (float* a : k.floatSlots) a[j] = a[j + 1];
        if (k.colors)
            for (int c = 0; c < 4; ++c) k.colors[c * k.colorColumns + j] = k.colors[c * k.colorColumns + j + 1];
    }
    // The last place is free again; its slots keep their values for the next window.
    k.list[count] = 0;
    return place;
}

std::string numberedWindowName(const NumberedWindowKind& k, int number) {
    if (number > kNumberedPlaces || number < 1) number = 1;
    // The build's formats: a sound instance's windows carry its letter ("... : C : 3").
    return editionNumberedTitle(k.titleBase, number);
}
