#pragma once
// Process-wide colours the display kit reads while drawing; the display preferences set
// them. Main thread only.

// The bar graph's peak-hold marks and grid, red, green, blue, alpha 0..1.
extern float PeakHoldColorX[4];
extern float GridColorX[4];
