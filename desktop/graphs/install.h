#pragma once
// Puts the graph windows in place: their interface builders and the document hooks of the
// raw-wave and bar-graph windows (frames, view choices, opening by a window graphic).
// Main thread; the shell runs it once at start-up.
void installGraphs();
// The builders of "AMRawwaveGraph" and "AM2DBarGraph".
void registerGraphInterfaces();
// The raw-wave and bar-graph views' background channels of the display-colour group.
void installGraphViewColors();
