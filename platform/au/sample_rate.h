#pragma once
// The sample rates a unit is made for, on both sides of the plug-in boundary: the units
// refuse to be made at any other (au_effect.h), and the host never asks them to (au.h). A
// kernel divides by the rate and steps through its tables with it, so at 0, below 0 or at
// no number at all it would read outside them; LV2 lets a plug-in fail its instantiation.
//
// Self-contained, for the plug-in bundles.
namespace platform::au {

inline constexpr double kMinSampleRate = 1.0;
inline constexpr double kMaxSampleRate = 1.0e7;
// False for NaN too.
inline bool usableSampleRate(double rate) { return rate >= kMinSampleRate && rate <= kMaxSampleRate; }

}  // namespace platform::au
