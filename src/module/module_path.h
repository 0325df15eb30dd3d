// Splitting the library's own file path into its directory and its file name.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qrv {

struct ModulePathParts {
    std::string directory;  // ends with the separator; empty when the path is not accepted
    std::string fileName;   // empty when the path is not accepted
};

// Windows: the path is split at its last backslash, and accepted only when its first backslash is
// the third character (a drive letter and a colon before it). Network paths ("\\server\...") and
// long-path prefixes ("\\?\...") are not accepted.
ModulePathParts SplitWindowsModulePath(std::string_view path);

// POSIX: the path is split at its last slash, and accepted only when it is absolute.
ModulePathParts SplitPosixModulePath(std::string_view path);

ModulePathParts SplitModulePath(std::string_view path, platform::PathStyle style);

}  // namespace qrv
