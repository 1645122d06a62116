#pragma once
// Xelo4DrawDocument: the brain-note document. One instance per open brain note, plus one
// private instance (sharedXelo4DrawDocument) without a window that writes and reads the
// preference files and reopens the windows a file had open. Main thread only.
//
// [SECTION] class frame and drawing      document.cpp
// [SECTION] save entry, PDF and TIFF     document.cpp
// [SECTION] writer                       writer.cpp
// [SECTION] reader                       reader.cpp
// [SECTION] preference files             preference_files.cpp
// [SECTION] window reopening             window_reopening.cpp
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/document/format.h"
#include "desktop/document/graphic.h"
#include "platform/appkit/undo.h"
#include "platform/foundation/data.h"
#include "platform/foundation/plist.h"
#include "platform/print/print.h"

// The port preference file and, kept apart from it so the two kinds never overwrite each
// other, the default name of the all-preferences file.
inline constexpr const char* kPortPreferenceFileName = "com.tandor.Xelo.prefs.plist";
inline constexpr const char* kAllPreferencesFileName = "com.tandor.Xelo.allprefs.plist";
// The names this build uses: the main build's above unless the program entry named a sound
// instance's own (before any thread started), so programs side by side keep apart files.
const std::string& portPreferenceFileName();
const std::string& allPreferencesFileName();
void setPreferenceFileNames(std::string portFile, std::string allFile);

// A window controller of the document as the document sees it (the editor's
// Xelo4DrawWindowController fills these in).
struct DocumentWindowLink {
    bool hasWindow = false;
    int windowNumber = 0;
    std::function<void(const GraphicPtr&)> invalidateGraphic;
    std::function<void()> setUpGraphicView;
};

struct PrintInfo {
    double paperWidth = 612, paperHeight = 792;  // US Letter in points
    double leftMargin = 72, rightMargin = 72, topMargin = 90, bottomMargin = 90;
};

class Xelo4DrawDocument {
  public:
    using Graphics = std::vector<GraphicPtr>;

    Xelo4DrawDocument() = default;
    Xelo4DrawDocument(const Xelo4DrawDocument&) = delete;
    Xelo4DrawDocument& operator=(const Xelo4DrawDocument&) = delete;
    ~Xelo4DrawDocument();

    // The private instance, created on first use and kept for the life of the process.
    static Xelo4DrawDocument& sharedXelo4DrawDocument();

    // ---- drawing -------------------------------------------------------------------------
    const Graphics& graphics() const { return graphics_; }
    void setGraphics(const Graphics& graphics);
    void insertGraphic(const GraphicPtr& graphic, size_t index);
    void removeGraphicAtIndex(size_t index);
    void removeGraphic(const GraphicPtr& graphic);
    void moveGraphic(const GraphicPtr& graphic, size_t index);
    // The free drawing of the note while its window shows a channel page (the page's boxes
    // are derived from the brain-state table): saving writes it instead of the boxes.
    void parkNoteDrawing(std::optional<Graphics> drawing) { noteDrawing_ = std::move(drawing); }
    const std::optional<Graphics>& parkedNoteDrawing() const { return noteDrawing_; }
    // What a save writes: the parked drawing, else the graphics.
    const Graphics& savedDrawing() const { return noteDrawing_ ? *noteDrawing_ : graphics_; }
    void invalidateGraphic(const GraphicPtr& graphic);
    platform::UndoManager& undoManager() { return undo_; }
    // Kind 2 (cleared, as after a save) also empties the undo stack.
    void updateChangeCount(int kind);
    // Whether the drawing changed since the document was last saved or read (an undone
    // change counts as none).
    bool isDocumentEdited() const { return undo_.changeCount() != savedChangeCount_; }
    void markSaved() { savedChangeCount_ = undo_.changeCount(); }

    std::vector<DocumentWindowLink>& windowControllers() { return windowControllers_; }
    // The window of the first controller that has one; -1 when none has.
    int appropriateWindowForDocModalOperations() const;
    const PrintInfo& printInfo() const { return printInfo_; }
    void setPrintInfo(const PrintInfo& info);
    // Paper size less margins (width, height).
    std::pair<double, double> documentSize() const;

    // ---- Printing. The page is what the rendering view draws: the drawing on white inside
    // the print info's margins, the same drawing as the PDF export, as one PDF page.
    platform::Data pageForPrinting() const;
    // Prints the page, with the print panel when the flag is set, as a sheet of the
    // document's window when it has one. Answers whether it was printed.
    bool printShowingPrintPanel(bool showPanels);
    // An operation for the page, the settings added to its print info, to run later. The
    // error is never set.
    std::unique_ptr<platform::print::PrintOperation> printOperationWithSettings(
        const std::map<std::string, std::string>& settings, std::string* error);

    // One graphic per element of "Xelo4graphicsList", in the stored order (none when absent).
    static Graphics graphicsFromDrawDocumentDictionary(const platform::PlistValue& dictionary);
    static GraphicRect boundsForGraphics(const Graphics& graphics);
    static GraphicRect drawingBoundsForGraphics(const Graphics& graphics);
    platform::Data PDFRepresentationForGraphics(const Graphics& graphics) const;
    std::optional<platform::Data> TIFFRepresentationForGraphics(const Graphics& graphics,
                                                                DocumentError* error) const;

    // ---- save entry and files --------------------------------------------------------------
    // The bytes of the document as one of the four types; nothing (with an error) for an
    // empty TIFF or an unknown type.
    std::optional<platform::Data> dataOfType(std::string_view typeName, DocumentError* error);
    void SetSaveAsPreference();
    // Saves to a file: the bytes of dataOfType written atomically (a brain note or reference
    // streamed as it is made); the clear-and-new step requested by the shell runs only once
    // the file is confirmed on disk.
    bool saveToFile(const std::string& path, std::string_view typeName, DocumentError* error);
    // Reads a file as readFromData reads its bytes, the recording's blocks decoded from the
    // file straight into the buffers.
    bool openFile(const std::string& path, std::string_view typeName, DocumentError* error);

    // ---- writer ------------------------------------------------------------------------------
    platform::Data drawDocumentDataForGraphics(const Graphics& graphics);
    // With `later`, the channel blocks are left to be taken while the dictionary is streamed.
    platform::PlistValue drawDocumentDictionaryForGraphics(const Graphics& graphics,
                                                           platform::PlistLaterValues* later = nullptr);
    platform::Data drawDocumentDataForGraphicsX();
    platform::PlistValue drawDocumentDictionaryForGraphicsX();
    void saveLongMasage(int channels);

    // ---- reader ------------------------------------------------------------------------------
    bool readFromData(const platform::Data& data, std::string_view typeName, DocumentError* error);
    // A channel block still in the file being read: its length and how to decode it. An
    // older note's channel is an array of decimal samples instead: `length` counts them and
    // `elements` gives the first `n` in runs of consecutive samples, a large array's on
    // several threads at once (false when not all could be read).
    struct ChannelBlock {
        size_t length = 0;
        std::function<bool(uint8_t* into, size_t n)> read;
        std::function<void()> taken;  // when given, called once the block is in the buffers
        std::function<bool(size_t n, const platform::PlistElementRun& each)> elements;
    };
    using ChannelBlocks = std::function<std::optional<ChannelBlock>(std::string_view key)>;
    // Applies a parsed document; a channel `blocks` knows is taken from there rather than
    // from the dictionary.
    bool readDictionary(platform::PlistValue dictionary, const ChannelBlocks& blocks, DocumentError* error);
    void putAllBrainData(int end);

    // ---- preference files --------------------------------------------------------------------
    bool saveDataForAllPreference(const std::string& fileName);
    platform::PlistValue saveDicForAllPreference();
    bool saveDataForPortPreference(const std::string& fileName, int autoPortON);
    platform::PlistValue saveDicForPortPreference(int autoPortON);
    void openDataForAllPreference(const std::string& fileName);
    int openDataForPortPreference(const std::string& fileName);
    // The full path of a preference file: the preferences folder and the name.
    static std::string preferencePath(const std::string& fileName);

    // ---- window reopening ----------------------------------------------------------------------
    // True once after each read: the window of a note just read reopens the windows the
    // note saved (with `openFromBrainNote` raised while it does). A read itself leaves
    // `openFromBrainNote` down, so a note read without a window never makes the next note
    // window reopen windows or take that note's recording length.
    bool takeReadForWindow() { return std::exchange(readForWindow_, false); }
    void windowOpingseting(int flag);
    void SoundOpenFromFileAction();

    // ---- conversions and scripted windows ----------------------------------------------------
    // A copy of a C text as a string of at most 511 characters (null gives the empty text).
    static std::string outputNSStringFromC(const char* text);
    // A copy of the whole C text, whatever its length (null gives the empty text): the
    // texts of settings rows, such as the sound players' file paths.
    static std::string outputCFStringFromC(const char* text) { return text ? std::string(text) : std::string(); }
    // The trace line "label = text".
    static void printNSString(const char* label, const std::string& text);
    void timeConvert(int samples);
    void doWindowSetup();
    void openGraphWindow();

    // Parts of the last version fold (scratch, nothing else reads them).
    int XeloversionN0 = 0, XeloversionN1 = 0, XeloversionN2 = 0, XeloversionN3 = 0, XeloversionN4 = 0,
        XeloversionN5 = 0;

  private:
    void clearAndNewBrainNote();
    void applyDocumentGroups(const platform::PlistValue& dictionary, const struct RecordWalkResult& walk,
                             bool preferencesOnly);
    bool reopenSoundMonitor();
    void finishPreferenceTransport();
    void placeTransportAfterReading();

    Graphics graphics_;
    std::optional<Graphics> noteDrawing_;
    platform::UndoManager undo_;
    std::vector<DocumentWindowLink> windowControllers_;
    PrintInfo printInfo_;
    int keptPloop_ = 0;
    const ChannelBlocks* channelBlocks_ = nullptr;  // while a file is read
    bool readForWindow_ = false;
    std::string streamDocumentToFile(const std::string& path, std::string_view typeName);
    long savedChangeCount_ = 0;
};

// Sets the record-buffer length through AMSerialPort::initMalloc, clamped to 0 .. MAXbuffer.
// Does nothing when the buffers already have that length.
void setRecordBufferLength(int samples);
