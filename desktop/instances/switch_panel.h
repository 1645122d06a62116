#pragma once
// The sound instance's brain-state switch panel: the main build's EEG panel with its rules
// taken from the row it shows for all ten rows' levels, iTunes as the only player, a gate
// re-opened only by another command and warning sliders that set only the warning level.
struct BezierProfile;

namespace instances {

const BezierProfile& instanceEEGBezierProfile();

}  // namespace instances
