#pragma once
// Numbered windows: kinds of window that can be open several times at once, each open window
// carrying a number 1..11 shown at the end of its title. The number is the window's place in
// a process-wide list of system window numbers kept in opening order; it selects the window's
// slot in its kind's frame array, per-number choice arrays and background colours, which
// documents save. One table row per kind; every kind follows the same rules:
// - a twelfth window of a kind is refused (a log line and a beep), so no two windows ever
//   answer the same number;
// - a close moves the later windows down one place together with their slots, so each
//   window keeps its own frame and choices, and the windows are retitled at once (close-all
//   scripts find ": 1" and ": 2", a saved note reopens what was open).
// Main thread only.
#include <span>
#include <string>

#include "desktop/document/window_frame.h"

constexpr int kNumberedPlaces = 11;  // numbers 1..11; entry 0 of every array is unused

struct NumberedWindowKind {
    const char* titleBase;  // "RerizEreri BarGraph Window"
    int* count;             // open windows of the kind, 0..11
    int* list;              // [12] system window numbers, entries 1..count, oldest first
    WindowFrame* frames;    // [12] by number
    std::span<int* const> intSlots;      // per-number int arrays, entry n
    std::span<float* const> floatSlots;  // per-number float arrays, entry n
    float* colors;                       // background components [4][colorColumns], column n
    int colorColumns;
};

// The place of a window in its kind's list, 1..11; 1 when the list holds it nowhere.
int numberedWindowReturn(const NumberedWindowKind& kind, int windowNumber);
// False (after the log line and the beep) when the kind holds 11 windows already.
bool numberedWindowHasRoom(const NumberedWindowKind& kind);
// Counts a new window in at the end of the list; false when there is no room.
bool numberedWindowRegister(const NumberedWindowKind& kind, int windowNumber);
// Counts a closing window out: the later windows move down one place with their frames,
// per-number values and background colours. Returns the place it held (0: not listed).
int numberedWindowRemove(const NumberedWindowKind& kind, int windowNumber);
// "<base> : n", or the build's own numbered title (numbers above 11 read as 1).
std::string numberedWindowName(const NumberedWindowKind& kind, int number);
