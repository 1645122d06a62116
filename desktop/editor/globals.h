#pragma once
// Process-wide state of the brain-note editor, with its values at program start. Main
// thread only. (graphicWindowClass, windowSetupActive, the scripted window frame
// setXPositionX .. setHeightX, documentNameX and setNoneBrainNoteNotification live with the
// document, which acts on them; AlwaysUpdateBSX, windowColor and
// WaterfallBSupdateNotification with the display options in the display kit, as the
// analysis windows read them too.)
#include <string>

#include "desktop/display-kit/globals.h"
#include "desktop/document/globals.h"

// Notification names.
inline constexpr const char* Xelo4GraphicDidChangeNotification = "Xelo4GraphicDidChange";

// 1 after any graphic changed, moved, resized or began a bounds manipulation; the canvas's
// drawing pass reads and clears it.
extern int moveByX;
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
// (read nowhere else).
extern int BSnumberFieldX;
extern int firstTimeRunAplication;
extern int firstTimeRunAplicationABC;
extern int firsttimeBrainNote[8];

inline constexpr const char* Xelo4SelectedToolDidChangeNotification = "Xelo4SelectedToolDidChange";
