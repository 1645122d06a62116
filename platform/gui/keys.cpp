#include "platform/gui/keys.h"

#include <GLFW/glfw3.h>

#include <utility>

#include "platform/appkit/event.h"

namespace platform::gui {

uint16_t macKeyCode(int key) {
    static const std::pair<int, uint16_t> table[] = {
        {GLFW_KEY_A, kVK_ANSI_A},
        {GLFW_KEY_S, kVK_ANSI_S},
        {GLFW_KEY_D, kVK_ANSI_D},
        {GLFW_KEY_F, kVK_ANSI_F},
        {GLFW_KEY_H, kVK_ANSI_H},
        {GLFW_KEY_G, kVK_ANSI_G},
        {GLFW_KEY_Z, kVK_ANSI_Z},
        {GLFW_KEY_X, kVK_ANSI_X},
        {GLFW_KEY_C, kVK_ANSI_C},
        {GLFW_KEY_V, kVK_ANSI_V},
        {GLFW_KEY_B, kVK_ANSI_B},
        {GLFW_KEY_Q, kVK_ANSI_Q},
        {GLFW_KEY_W, kVK_ANSI_W},
        {GLFW_KEY_E, kVK_ANSI_E},
        {GLFW_KEY_R, kVK_ANSI_R},
        {GLFW_KEY_Y, kVK_ANSI_Y},
        {GLFW_KEY_T, kVK_ANSI_T},
        {GLFW_KEY_1, kVK_ANSI_1},
        {GLFW_KEY_2, kVK_ANSI_2},
        {GLFW_KEY_3, kVK_ANSI_3},
        {GLFW_KEY_4, kVK_ANSI_4},
        {GLFW_KEY_6, kVK_ANSI_6},
        {GLFW_KEY_5, kVK_ANSI_5},
        {GLFW_KEY_EQUAL, kVK_ANSI_Equal},
        {GLFW_KEY_9, kVK_ANSI_9},
        {GLFW_KEY_7, kVK_ANSI_7},
        {GLFW_KEY_MINUS, kVK_ANSI_Minus},
        {GLFW_KEY_8, kVK_ANSI_8},
        {GLFW_KEY_0, kVK_ANSI_0},
        {GLFW_KEY_RIGHT_BRACKET, kVK_ANSI_RightBracket},
        {GLFW_KEY_O, kVK_ANSI_O},
        {GLFW_KEY_U, kVK_ANSI_U},
        {GLFW_KEY_LEFT_BRACKET, kVK_ANSI_LeftBracket},
        {GLFW_KEY_I, kVK_ANSI_I},
        {GLFW_KEY_P, kVK_ANSI_P},
        {GLFW_KEY_ENTER, kVK_Return},
        {GLFW_KEY_L, kVK_ANSI_L},
        {GLFW_KEY_J, kVK_ANSI_J},
        {GLFW_KEY_APOSTROPHE, kVK_ANSI_Quote},
        {GLFW_KEY_K, kVK_ANSI_K},
        {GLFW_KEY_SEMICOLON, kVK_ANSI_Semicolon},
        {GLFW_KEY_BACKSLASH, kVK_ANSI_Backslash},
        {GLFW_KEY_COMMA, kVK_ANSI_Comma},
        {GLFW_KEY_SLASH, kVK_ANSI_Slash},
        {GLFW_KEY_N, kVK_ANSI_N},
        {GLFW_KEY_M, kVK_ANSI_M},
        {GLFW_KEY_PERIOD, kVK_ANSI_Period},
        {GLFW_KEY_TAB, kVK_Tab},
        {GLFW_KEY_SPACE, kVK_Space},
        {GLFW_KEY_GRAVE_ACCENT, kVK_ANSI_Grave},
        {GLFW_KEY_BACKSPACE, kVK_Delete},
        {GLFW_KEY_ESCAPE, kVK_Escape},
        {GLFW_KEY_LEFT_SUPER, kVK_Command},
        {GLFW_KEY_RIGHT_SUPER, kVK_Command},
        {GLFW_KEY_LEFT_SHIFT, kVK_Shift},
        {GLFW_KEY_CAPS_LOCK, kVK_CapsLock},
        {GLFW_KEY_LEFT_ALT, kVK_Option},
        {GLFW_KEY_LEFT_CONTROL, kVK_Control},
        {GLFW_KEY_RIGHT_SHIFT, kVK_RightShift},
        {GLFW_KEY_RIGHT_ALT, kVK_RightOption},
        {GLFW_KEY_RIGHT_CONTROL, kVK_RightControl},
        {GLFW_KEY_KP_DECIMAL, kVK_ANSI_KeypadDecimal},
        {GLFW_KEY_KP_MULTIPLY, kVK_ANSI_KeypadMultiply},
        {GLFW_KEY_KP_ADD, kVK_ANSI_KeypadPlus},
        {GLFW_KEY_NUM_LOCK, kVK_ANSI_KeypadClear},
        {GLFW_KEY_KP_DIVIDE, kVK_ANSI_KeypadDivide},
        {GLFW_KEY_KP_ENTER, kVK_ANSI_KeypadEnter},
        {GLFW_KEY_KP_SUBTRACT, kVK_ANSI_KeypadMinus},
        {GLFW_KEY_KP_EQUAL, kVK_ANSI_KeypadEquals},
        {GLFW_KEY_KP_0, kVK_ANSI_Keypad0},
        {GLFW_KEY_KP_1, kVK_ANSI_Keypad1},
        {GLFW_KEY_KP_2, kVK_ANSI_Keypad2},
        {GLFW_KEY_KP_3, kVK_ANSI_Keypad3},
        {GLFW_KEY_KP_4, kVK_ANSI_Keypad4},
        {GLFW_KEY_KP_5, kVK_ANSI_Keypad5},
        {GLFW_KEY_KP_6, kVK_ANSI_Keypad6},
        {GLFW_KEY_KP_7, kVK_ANSI_Keypad7},
        {GLFW_KEY_KP_8, kVK_ANSI_Keypad8},
        {GLFW_KEY_KP_9, kVK_ANSI_Keypad9},
        {GLFW_KEY_F1, kVK_F1},
        {GLFW_KEY_F2, kVK_F2},
        {GLFW_KEY_F3, kVK_F3},
        {GLFW_KEY_F4, kVK_F4},
        {GLFW_KEY_F5, kVK_F5},
        {GLFW_KEY_F6, kVK_F6},
        {GLFW_KEY_F7, kVK_F7},
        {GLFW_KEY_F8, kVK_F8},
        {GLFW_KEY_F9, kVK_F9},
        {GLFW_KEY_F10, kVK_F10},
        {GLFW_KEY_F11, kVK_F11},
        {GLFW_KEY_F12, kVK_F12},
        {GLFW_KEY_HOME, kVK_Home},
        {GLFW_KEY_PAGE_UP, kVK_PageUp},
        {GLFW_KEY_DELETE, kVK_ForwardDelete},
        {GLFW_KEY_END, kVK_End},
        {GLFW_KEY_PAGE_DOWN, kVK_PageDown},
        {GLFW_KEY_LEFT, kVK_LeftArrow},
        {GLFW_KEY_RIGHT, kVK_RightArrow},
        {GLFW_KEY_DOWN, kVK_DownArrow},
        {GLFW_KEY_UP, kVK_UpArrow},
    };
    for (auto& [glfw, mac] : table)
        if (glfw == key) return mac;
    return kNoMacKeyCode;
}

unsigned macModifierFlags(int mods) {
    unsigned flags = 0;
    if (mods & GLFW_MOD_SHIFT) flags |= NSShiftKeyMask;
    if (mods & GLFW_MOD_CONTROL) flags |= NSControlKeyMask;
    if (mods & GLFW_MOD_ALT) flags |= NSAlternateKeyMask;
    if (mods & GLFW_MOD_SUPER) flags |= NSCommandKeyMask;
    if (mods & GLFW_MOD_CAPS_LOCK) flags |= NSAlphaShiftKeyMask;
    return flags;
}

}  // namespace platform::gui
