#pragma once
// Settings of the protocol set-up window that only the protocol graph and animation windows
// read (the ones documents store live with the training settings in document/window_state.h).
// Main thread.
#include <string>

extern int selectGraphModeX;   // 0 mirror graph, 1 session graph, 2 and 4 coherence steps, 3 two persons
extern double coherenceLevel;  // percent 1..99 above which a coherence sample counts
extern int coherenceTime;      // counted samples per coherence step: minutes x 600
extern float TwoPersonGain;    // 0.1..10: points per microvolt of the two-person ring, / 10
// The mirror graph: its scale (exactly one set), its layers and its spectrum source.
extern int mirrorMicroVX, mirrorPercentX;
extern int simpleGraphModeX, detailedGraphModeX;
extern int LinearModeX, LogModeX;
// The client's name as last typed in a set-up window, kept for the next opening.
extern std::string clientNameXZF;
