#pragma once
// Process-wide state of the brain-note editor, with its values at program start. Main
// thread only. (graphicWindowClass, windowSetupActive and the scripted window frame
// setXPositionX .. setHeightX live with the document, which acts on them; AlwaysUpdateBSX
// with the display options in the display kit.)
#include <optional>
#include <string>

#include "platform/appkit/geometry.h"

// Notification names.
inline constexpr const char* Xelo4GraphicDidChangeNotification = "Xelo4GraphicDidChange";
inline constexpr const char* WaterfallBSupdateNotification = "WaterfallBSupdate";

// 1 after any graphic changed, moved, resized or began a bounds manipulation; the canvas's
// drawing pass reads and clears it.
extern int moveByX;
// The fill colour a graphic was last given (also while initialising and loading): the
// background the analysis windows adopt.
extern std::optional<platform::Color> windowColor;
// 1 whenever a graphic's fill colour changed; the window-graphic element accessors read and
// clear it.
extern int fillColorChanged;
// A script has just addressed a window graphic (the scripting model sets it); the next fill
// colour change hands the colour to that kind's window and clears it.
extern int graphicWindowClassActive;

// The canvas: 1 while it handles a press (from the press to the release); 1 while a drag of
// the selection is under way; the page a new canvas starts with; the brain-state index of
// the selected rectangle.
extern int mouseDownX;
extern int isMovingObject;
extern int numX;
extern int numZ;

// The brain-note window: the brain-state slot the canvas last reported (the toolbar field
// shows it plus one); 1 until the first window controller is made; set by that first one
// (read nowhere else); the file name of the document of the last window loaded.
extern int BSnumberFieldX;
extern int firstTimeRunAplication;
extern int firstTimeRunAplicationABC;
extern int firsttimeBrainNote[8];
extern std::string documentNameX;

inline constexpr const char* Xelo4SelectedToolDidChangeNotification = "Xelo4SelectedToolDidChange";
inline constexpr const char* setNoneBrainNoteNotification = "setNoneBrainNoteNotification";
