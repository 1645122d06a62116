#pragma once
// The brain-note editor's windows and menus. Main thread only.
namespace platform {
class Menu;
}
class Xelo4DrawDocument;
class Xelo4DrawWindowController;

// Registers "DrawWindow", "GridPanel" and "ToolPalette".
void registerEditorInterfaces();
// Registers the windows and gives every brain note the document registry makes or opens a
// window of its own, closed with the note (and closing the note when closed).
void installBrainNoteWindows();
// The window of an open brain note; none when it has none.
Xelo4DrawWindowController* noteWindowController(const Xelo4DrawDocument* document);
// The "Edit" and "Arrange" menus of the brain notes, after the "File" menu.
void installBrainNoteMenus(platform::Menu& bar);
