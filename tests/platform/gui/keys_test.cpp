#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "platform/appkit/event.h"
#include "platform/gui/keys.h"

using namespace platform;
using namespace platform::gui;

TEST(GuiKeys, GlfwKeysBecomeMacKeyCodes) {
    struct Case {
        int glfw;
        uint16_t mac;
    } cases[] = {
        {GLFW_KEY_A, 0},
        {GLFW_KEY_S, 1},
        {GLFW_KEY_B, 11},
        {GLFW_KEY_Q, 12},
        {GLFW_KEY_1, 18},
        {GLFW_KEY_5, 23},
        {GLFW_KEY_0, 29},
        {GLFW_KEY_O, 31},
        {GLFW_KEY_ENTER, 36},
        {GLFW_KEY_K, 40},
        {GLFW_KEY_N, 45},
        {GLFW_KEY_M, 46},
        {GLFW_KEY_TAB, 48},
        {GLFW_KEY_SPACE, 49},
        {GLFW_KEY_ESCAPE, 53},
        {GLFW_KEY_LEFT, 123},
        {GLFW_KEY_RIGHT, 124},
        {GLFW_KEY_DOWN, 125},
        {GLFW_KEY_UP, 126},
        {GLFW_KEY_F1, kVK_F1},
        {GLFW_KEY_KP_5, kVK_ANSI_Keypad5},
        {GLFW_KEY_BACKSPACE, kVK_Delete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glfw);
        EXPECT_EQ(macKeyCode(c.glfw), c.mac);
    }
    EXPECT_EQ(macKeyCode(GLFW_KEY_UNKNOWN), kNoMacKeyCode);
    EXPECT_EQ(macKeyCode(GLFW_KEY_WORLD_1), kNoMacKeyCode);
}

TEST(GuiKeys, ModifiersBecomeMacFlags) {
    EXPECT_EQ(macModifierFlags(0), 0u);
    EXPECT_EQ(macModifierFlags(GLFW_MOD_SHIFT), NSShiftKeyMask);
    EXPECT_EQ(macModifierFlags(GLFW_MOD_SUPER), NSCommandKeyMask);
    EXPECT_EQ(macModifierFlags(GLFW_MOD_CONTROL | GLFW_MOD_ALT), NSControlKeyMask | NSAlternateKeyMask);
    EXPECT_EQ(macModifierFlags(GLFW_MOD_CAPS_LOCK), NSAlphaShiftKeyMask);
}
