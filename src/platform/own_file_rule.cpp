/*
 * Turns raw Windows file facts into the FileFound that IsOwnLogFile judges.
 */
#include "platform/own_file_rule.h"

namespace qrv::platform {

FileFound FileFoundOnWindows(std::uint32_t attributes, std::uint32_t numberOfLinks, bool onDisk) {
    FileFound file;
    file.regular = onDisk && (attributes & (kWindowsDirectoryAttribute | kWindowsDeviceAttribute)) == 0;
    // Independent of the test above: attributes 0x410 give both not regular and a link.
    file.link = (attributes & kWindowsReparsePointAttribute) != 0;
    file.names = numberOfLinks;
    return file;
}

}  // namespace qrv::platform
