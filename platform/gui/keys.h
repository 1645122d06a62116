#pragma once
// GLFW keys and modifiers to the Mac key codes and modifier flags the program stores.
#include <cstdint>

namespace platform::gui {

inline constexpr uint16_t kNoMacKeyCode = 0xFFFF;
// The Mac virtual key code (US layout) of a GLFW key, or kNoMacKeyCode.
uint16_t macKeyCode(int glfwKey);
// Mac modifier flags of GLFW modifier bits: super is command, control is control,
// alt is option, shift is shift, caps lock is alpha shift.
unsigned macModifierFlags(int glfwMods);

}  // namespace platform::gui
