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
#include <string>
#include <string_view>

namespace platform::paths {

std::filesystem::path homeFolder();
std::filesystem::path preferencesFolder();
std::filesystem::path sharedFolder();
std::filesystem::path moviesFolder();
std::filesystem::path desktopFolder();
// Created (mode 0700) on first use for the current $TMPDIR and removed at exit.
std::filesystem::path temporaryFolder();

// The Linux path of a Mac path: a known folder prefix (whole path components only) is
// replaced, the rest and the file names are kept. The mapped folder is created when
// missing (createFolders). ".." cannot climb out of a mapped folder. Paths without a
// known prefix come back unchanged.
std::string mapMacPath(std::string_view macPath, bool createFolders = true);

}  // namespace platform::paths
