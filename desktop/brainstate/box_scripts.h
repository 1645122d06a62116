#pragma once
// Brain-state boxes by script: a frequency range (Hz) and an amplitude range (µV) become a
// box of the front brain note's canvas, moved or made through a script the program sends
// itself, so the document's undo and redraw go the usual way. The canvas has 13.8 points
// per hertz right of x = 36 and 11.1 points per microvolt up from y = 300 (y grows down).
// Main thread (slider, inspector and window set-up actions).
#include <string>

// Moves and resizes box `box` (the brain-note window's n-th box; callers pass 9 - k for
// brain state k).
void setBSrectangle(int box, float lowAmplitude, float highAmplitude, float lowFrequency,
                    float highFrequency);
// Adds a box filled with the colour of `colour` (1..8; 0 and 9 on are yellow).
void drawBSrectangle(unsigned colour, float lowAmplitude, float highAmplitude, float lowFrequency,
                     float highFrequency);

// The script texts the two functions run (tests compare them byte for byte).
std::string setBSrectangleScript(int box, float lowAmplitude, float highAmplitude, float lowFrequency,
                                 float highFrequency);
std::string drawBSrectangleScript(unsigned colour, float lowAmplitude, float highAmplitude,
                                  float lowFrequency, float highFrequency);
