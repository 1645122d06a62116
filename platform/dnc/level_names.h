#pragma once
// The level notification's name and user-information keys, as the desktop program posts
// them and the audio-effect plug-ins read them: one analysis level per notification,
// {"Xelo Symbol": symbol, "New Level": level as a double}.
namespace platform {

inline constexpr const char* kXeloLevelChangedNotification = "Xelo Level Changed Notification";
inline constexpr const char* kXeloSymbolKey = "Xelo Symbol";
inline constexpr const char* kNewLevelKey = "New Level";

}  // namespace platform
