#pragma once
// Process-wide state of the brain-note editor that the document class uses. Main thread only.
extern int copyModeA;     // 1 while the editor copies selected graphics through the writer
extern int readyForCopy;  // 1 when the whole document may be copied to the pasteboard
extern float setXPositionX, setYPositionX, setWidthX, setHeightX;  // a script's window-graphic frame
#include <atomic>
// The brain-state record (0..9) the inspector and the switch panel edit. Restored from
// documents, so every user checks it with isBrainSWRow before indexing.
extern std::atomic<int> TargetBrainCH;
