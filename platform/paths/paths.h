#pragma once
// Where the original's Mac folders live on Linux. Any thread.
//
//   "~/Library/Preferences" -> $XDG_CONFIG_HOME/Xelo     (~/.config/Xelo)
//   "/Users/Shared"         -> $XDG_DATA_HOME/Xelo       (~/.local/share/Xelo), mode 0700
//   "~/Movies", "~/Desktop" -> the XDG videos and desktop folders of user-dirs.dirs,
//                              else ~/Movies and ~/Desktop
//   "/tmp"                  -> a private folder of this process under $TMPDIR (or /tmp)
//   "~"                     -> $HOME
//
// Everything is read from the environment on each call, so tests point HOME and the
// XDG variables at a temporary folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::paths {

std::filesystem::path homeFolder();
std::filesystem::path preferencesFolder();
std::filesystem::path sharedFolder();
std::filesystem::path moviesFolder();
std::filesystem::path desktopFolder();
// Where the program keeps what it writes about itself, such as its log:
// $XDG_STATE_HOME/Xelo (~/.local/state/Xelo), created with mode 0700.
std::filesystem::path stateFolder();
// Created (mode 0700) on first use for the current $TMPDIR and removed at exit.
std::filesystem::path temporaryFolder();
// The folder of the running program's file (where its sibling programs are built); empty
// when it cannot be told.
std::filesystem::path programFolder();

// The Linux path of a Mac path: a known folder prefix (whole path components only) is
// replaced, the rest and the file names are kept. The mapped folder is created when
// missing (createFolders). ".." cannot climb out of a mapped folder. Paths without a
// known prefix come back unchanged.
// Only for the fixed paths the program itself names (its constants and script texts):
// a path a user chose or a file names is a real path already and is used as it stands,
// or a file the user picks under /tmp would be looked for in the private folder.
std::string mapMacPath(std::string_view macPath, bool createFolders = true);

// The program's resources (the images, sounds and models it loads at run time), where
// platform::resourceFolder() finds them: $XELO_RESOURCES when set, else share/xelo of the
// prefix the program is installed in, else the resources folder of the sources it was built
// from.
std::filesystem::path resourcesFolder();
// A resource file "NAME.TYPE" (or NAME alone when type is empty) in a sub-folder of
// the resources; none when there is no such file. Names holding "/" or ".." find nothing.
std::optional<std::filesystem::path> resourcePath(std::string_view name, std::string_view type,
                                                  std::string_view subfolder = {});
// A font file by its name ("DejaVuSans.ttf"): from $XELO_FONT_DIR, the resources' fonts
// folder, or the system's DejaVu folders (fonts-dejavu-core), in that order; empty when
// none has it.
std::filesystem::path fontFile(std::string_view file);

// The length of an open file as the file system has it now; -1 when it cannot be told.
long fileLength(int fd);

}  // namespace platform::paths
