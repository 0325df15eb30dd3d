/*
 * Splits by string search alone, without touching the file system; a rejected path yields two
 * empty strings.
 */
#include "module/module_path.h"

namespace qrv {

namespace {

ModulePathParts SplitAfter(std::string_view path, std::size_t lastSeparator) {
    return {std::string(path.substr(0, lastSeparator + 1)), std::string(path.substr(lastSeparator + 1))};
}

}  // namespace

ModulePathParts SplitWindowsModulePath(std::string_view path) {
    const std::size_t last = path.rfind('\\');
    if (last == std::string_view::npos) {
        return {};
    }
    constexpr std::size_t kDriveSeparatorIndex = 2;  // "C:\"
    // A path starting with two backslashes has its first at index 0 and is rejected.
    if (path.find('\\') != kDriveSeparatorIndex) {
        return {};
    }
    return SplitAfter(path, last);
}

ModulePathParts SplitPosixModulePath(std::string_view path) {
    if (path.empty() || path.front() != '/') {
        return {};
    }
    // The leading slash guarantees a match; /b.so gives / and b.so.
    return SplitAfter(path, path.rfind('/'));
}

ModulePathParts SplitModulePath(std::string_view path, platform::PathStyle style) {
    return style == platform::PathStyle::Windows ? SplitWindowsModulePath(path) : SplitPosixModulePath(path);
}

}  // namespace qrv
