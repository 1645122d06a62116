#pragma once
// "XeloGuiCheck": a window with one control of each kind, a Quartz view and an OpenGL
// view, for checking the GUI on a screen (the Xvfb test loads it). Pressing its
// "Press" button logs "GUI check: pressed N".
namespace platform::gui {
void registerGuiCheckInterface();
}
