#pragma once
// The program's resources ("the main bundle"): files it loads at run time, such as the
// speaking characters' descriptions and images. They are looked up in $XELO_RESOURCES
// when set, else in share/xelo of the prefix the program is installed in (PREFIX/bin/xelo
// reads PREFIX/share/xelo), else in the resources folder of the sources the program was
// built from. Any thread.
#include <string>
#include <string_view>

namespace platform {

// The resources folder in use.
std::string resourceFolder();

// The path of the resource `name` with extension `type` ("plist"), or of `name` alone
// when the type is empty (the name then carries its extension). Subfolders of the
// resources folder are searched too, one level deep. Empty when there is no such file.
std::string pathForResource(std::string_view name, std::string_view type);

}  // namespace platform
