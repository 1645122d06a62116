#pragma once
// GLFW keys and modifiers to the Mac key codes and modifier flags the program stores.
#include <cstdint>

namespace platform::gui {

inline constexpr uint16_t kNoMacKeyCode = 0xFFFF;
// The Mac virtual key code (US layout) of a GLFW key, or kNoMacKeyCode.
uint16_t macKeyCode(int glfwKey);
// The Mac virtual key code of an X key code as the X server's evdev key map numbers the
// keys (the Linux input key code plus 8), or kNoMacKeyCode.
uint16_t macKeyCodeOfXKey(unsigned xKeyCode);
// Mac modifier flags of GLFW modifier bits: super is command, control is control,
// alt is option, shift is shift, caps lock is alpha shift.
unsigned macModifierFlags(int glfwMods);

}  // namespace platform::gui
