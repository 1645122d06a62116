#pragma once
// The open brain notes, front to back, as the program's own scripts address them ("make new
// document", "close document myName", "save document 1"). Each entry is a document of its
// own with a name and, once saved or opened, the file it belongs to. Main thread only.
//
// A document stays alive while it is being saved even when the save closes it: the
// clear-and-new step after a save runs the "close the first document" script.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "desktop/document/format.h"

class Xelo4DrawDocument;

class DocumentRegistry {
  public:
    static DocumentRegistry& shared();

    std::vector<std::string> names() const;
    size_t count() const;
    // The document at a 0-based index; null past the end.
    std::shared_ptr<Xelo4DrawDocument> document(size_t index) const;
    // The file a document was opened from or saved to; empty while it has none.
    std::string path(size_t index) const;

    // A new empty document. An empty name gives the first free "Untitled", "Untitled 2", ...
    // Returns 0.
    int make(const std::string& name, bool atBeginning);
    // 0, or errAENoSuchObject past the end.
    int close(size_t index);
    // Saves as a brain note to the document's file. One never saved goes to the documents
    // folder as "<name>.brainnote", except an untitled one: its file is asked for with a save
    // panel (the document then takes the file's name). 0, errAENoSuchObject past the end,
    // userCanceledErr when the panel was cancelled, errAEEventFailed when the file could not
    // be written or the name cannot be a file name. `asked`: the user already agreed to what
    // saveMayLeaveOutTheRest asks.
    int save(size_t index, bool asked = false);
    // Saves to the file at path (".brainnote" added when missing); the document takes the
    // file's name and keeps the file for later saves. 0 or an error as save() gives it.
    int saveAs(size_t index, std::string path, bool asked = false);
    // A note is saved up to the play position: when that leaves out part of the recording,
    // asks whether to save all the same (the file's name in the question). False when the
    // user cancels; true at once when nothing would be left out.
    static bool saveMayLeaveOutTheRest(const std::string& fileName);
    // The names the registry gives new documents: "Untitled", "Untitled 2", ...
    static bool isUntitledName(const std::string& name);
    // Reads a brain note into a new document in front, named after the file.
    bool open(const std::string& path, DocumentError* error);

    // "~/Documents" (a sound instance's own folder inside it), made when missing.
    static std::string documentsFolder();
    // That folder as a Mac path; the program entry chooses it before any thread starts.
    static const std::string& documentsMacPath();
    static void setDocumentsFolder(std::string macPath);
    static constexpr const char* kExtension = ".brainnote";

    // No documents (tests).
    void reset();
    // The index of a document; none when it is not open.
    std::optional<size_t> indexOf(const Xelo4DrawDocument* document) const;
    std::string name(size_t index) const;

    // The windows of the documents: the editor opens one for each document made or opened
    // and closes it with the document. Called on the main thread, outside the lock.
    struct WindowLinks {
        std::function<void(const std::shared_ptr<Xelo4DrawDocument>& document, const std::string& name)>
            opened;
        std::function<void(const std::shared_ptr<Xelo4DrawDocument>& document)> closed;
        // After a save (or an open): the document's name and the file it is now kept in.
        std::function<void(const Xelo4DrawDocument& document, const std::string& name,
                           const std::string& path)>
            saved;
    };
    WindowLinks windowLinks;

  private:
    struct Entry {
        std::string name;
        std::string path;
        std::shared_ptr<Xelo4DrawDocument> document;
    };
    void makeLocked(const std::shared_ptr<Xelo4DrawDocument>& document, std::string& chosen,
                    bool atBeginning);
    // Writes the document at index to path; with takeFileName it is renamed after the file.
    int writeTo(size_t index, std::string path, bool takeFileName, bool asked);
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};
