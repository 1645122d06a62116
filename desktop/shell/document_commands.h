#pragma once
// The File menu's document commands that a user of a document program expects beside the
// recording saves: a new brain note, opening a note or a preference file through an open
// panel, the notes opened or saved lately, and saving the front note under a name chosen in
// a save panel. Main thread only.
#include <string>
#include <vector>

class AMAppController;
namespace platform {
class Control;
class Menu;
}  // namespace platform

// An untitled brain note in front, in a note window of its own.
void newBrainNote(AMAppController& controller, platform::Control* sender);
// An open panel on the documents folder for brain notes and preference files; each file
// chosen opens as the command line opens it; one that cannot be opened is told in an alert.
void openBrainNote(AMAppController& controller, platform::Control* sender);
// A save panel for the front note (the main note window's, else the first), then the note is
// written there and takes the file's name.
void saveBrainNoteAs(AMAppController& controller, platform::Control* sender);
void clearRecentBrainNotes(AMAppController& controller, platform::Control* sender);
// Keeps the items of an "Open Recent" menu those of the recent-documents list, above the
// menu's own items (its "Clear Menu").
void followRecentDocuments(platform::Menu& openRecent);
// Opens one file as the command line and File > Open… do; false when it could not be opened
// (already told in an alert).
bool openBrainNoteFile(const std::string& path);
// Files dropped on the program: when every one is a brain note or a preference file (the
// kinds File > Open lists), each opens as openBrainNoteFile opens it and true is returned;
// otherwise nothing is opened and false is returned.
bool openDroppedDocuments(const std::vector<std::string>& paths);
