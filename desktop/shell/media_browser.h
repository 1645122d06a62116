#pragma once
// The media browser (interfaces "MainMenuB" and "MainMenuC"): a column browser over the
// file system from "/" through which the user opens media for other windows. A folder of
// pictures becomes the texture set of the wave-mesh scene or of the 3D spectrum window, a
// single picture their single texture, a folder or a single sound file goes to the next
// sound player, a single movie to the movie window and an old-format data file into the
// record buffers. The chosen paths are handed over in process-wide buffers that the
// receiving windows read when they wake. Main thread only.
//
// Sections: cells, the controller (class-wide queries, window actions, browser delegate,
// inspector, opening), registration.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/document/globals.h"
#include "desktop/shell/FSNodeInfo.h"
#include "platform/appkit/appkit.h"


// The hand-over slots' limits: paths past them are left out, never cut (a cut path names
// another file).
inline constexpr size_t kTexturePathSlots = 256;   // outCHARM rows
inline constexpr size_t kTexturePathMax = 999;     // bytes of one outCHARM row
inline constexpr size_t kInspectedPathMax = 1023;  // bytes of outCHAR
inline constexpr size_t kInspectedNameMax = 255;   // bytes of outCHARs

// ---- Cells ------------------------------------------------------------------------------------

class FSBrowserCell : public platform::BrowserCell {
  public:
    void setNodeInfo(std::shared_ptr<FSNodeInfo> node) { nodeInfo_ = std::move(node); }
    const std::shared_ptr<FSNodeInfo>& nodeInfo() const { return nodeInfo_; }
    // Title, 16-point icon, enabled only when readable, a leaf unless a folder; the name cut
    // in the middle when it does not fit, a link's name underlined.
    void loadCellContents();
    // The standard text size widened by the icon width + 6, and 20 high.
    platform::Size cellSizeForBounds(double textWidth) const;
    double iconStripWidth() const override { return image() ? image()->width + 6 : 0; }

  private:
    std::shared_ptr<FSNodeInfo> nodeInfo_;
};

// ---- The controller ---------------------------------------------------------------------------

// What the browser opens with (tests put stand-ins here).
struct MediaBrowserHooks {
    // Opens a path with its default application (no shell); an error number or 0.
    std::function<int(const std::string& path)> openWithDefaultApplication;
    // Sets the display mode of the wave-mesh scene's view (while the scene is open).
    std::function<void(int mode)> setNewaveDisplayMode;
};
MediaBrowserHooks& mediaBrowserHooks();

class AppControllerB {
  public:
    // The class-wide instance: no window; answers getMaxOpen.
    static AppControllerB& sharedAppControllerB();
    // Every instance starts the sound hand-over lists anew.
    AppControllerB();
    AppControllerB(const AppControllerB&) = delete;
    AppControllerB& operator=(const AppControllerB&) = delete;
    int getMaxOpen() const;

    // ---- Outlets (made by the interface)
    platform::Browser* fsBrowser = nullptr;
    platform::ImageView* nodeIconWell = nullptr;
    platform::TextField* nodeInspector = nullptr;
    std::shared_ptr<FSNodeInfo> rootNodeInfo;  // "/", made on first use
    int draggedColumnIndex = 0;
    std::unique_ptr<platform::Window> window;
    platform::TextField *MaxField = nullptr, *displayHereMax = nullptr, *CurrentField = nullptr,
                        *displayHereCurrent = nullptr;
    platform::Button *setMTextureX = nullptr, *setSTextureX = nullptr, *setOpenMovieX = nullptr,
                     *setOpenSoundX = nullptr, *setOpenSoundXZ = nullptr, *setOpenAll = nullptr;
    platform::MenuItem* menuItem_New = nullptr;
    platform::ProgressIndicator* progressBar = nullptr;
    platform::View* progressBarSuperview = nullptr;
    platform::Point progressBarOffset;
    bool isWorking = false;
    platform::PopUpButton *popupSoundBlock = nullptr, *popupPlaySoundBlock = nullptr;

    void awakeFromNib();
    void showTheWindow(platform::Window* w);
    void windowWillClose();

    // ---- Window actions
    void browserSingleClick(platform::Control* sender);
    void browserDoubleClick(platform::Control* sender);
    void OpenAll(platform::Control* sender);
    void MTextureX(platform::Control* sender);
    void STextureX(platform::Control* sender);
    void OpenMovieX(platform::Control* sender);
    void OpenSoundX(platform::Control* sender);
    void OpenSoundXZ(platform::Control* sender);
    void selectSoundBlock(platform::Control* sender);
    void selectPlaySoundBlock(platform::Control* sender);
    void ImageNTextFieldAction(platform::Control*) {}
    void reloadData(platform::Control* sender);

    // ---- The work behind them (the buttons' outlets hold the plain names, so the members
    // that would share them end in one more X)
    void setSoundBlock(int index);
    void setPlaySoundBlock(int index);
    void setOpenAllX();
    void setMXTextureX();
    void setSTextureXX(int value);
    void setOpenMovieXX(int value);
    void setOpenSoundXX(int value);
    void setOpenSoundXZX(int value);
    void openNextSound();
    // Lists the chosen folder (column selectedColumnXZ + 1) into the sound hand-over lists
    // and sets LastRowsCount: at most 256 items, each path within its slot.
    int listChosenFolder();
    // Folder listing: the visible item `row` of the column's path, inserted at `row` of
    // soundNameArrayX (path) and soundNameArrayS (name). False when the item is left out.
    bool browserX(int row, int column);

    // A file or folder dropped on the browser: the columns walk to it as the user's clicks
    // on each part of its path would, then it opens as Open All opens the chosen item. False,
    // with nothing opened, when a part of the path is not listed.
    bool openDroppedItem(const std::string& path);

    // ---- Browser delegate
    int numberOfRowsInColumn(platform::Browser& browser, int column);
    void willDisplayCell(platform::Browser& browser, platform::BrowserCell& cell, int row, int column);

    // The three-line inspector text of a node ("Name: ", "Long Name: ", "Type: ").
    std::string attributedInspectorStringForFSNode(const FSNodeInfo& node);
    // Copies a text into a C buffer of `size` bytes; false (buffer emptied) when it does not fit.
    static bool NSStringToCX(const std::string& text, char* buffer, size_t size);

  private:
    // Puts the item's path and name at `at` of the sound hand-over lists; false (logged) when
    // its path does not fit a texture slot.
    bool handOver(const FSNodeInfo& item, size_t at);
    FSNodeInfo* parentNodeOfColumn(int column);
    std::string pathOfColumn(int column) const;
    int& chosenCount() const;
    void showCounts();
    void progressIn();
    void progressOut();
    std::vector<int> rememberRows(int upToColumn) const;
    void restoreRows(const std::vector<int>& rows, int column);
    std::unique_ptr<platform::View> heldProgressBar_;
};

// Whether the file is recorded data of the older versions (".dat", ".data", ".xelo"), which
// the browser opens into the recording.
bool isOldDataFile(const std::string& path);
// Opens such a file into the recording as the browser does; false when it could not be read.
// Main thread.
bool openOldDataFile(const std::string& path);

// Registers "MainMenuB" and "MainMenuC". Safe to call more than once.
void registerMediaBrowserInterfaces();
// The open browsers' controllers, oldest first (tests).
std::vector<AppControllerB*> openMediaBrowsers();
