// The rule of both sides of the seam for what may be one of the log's files: a regular file with
// one name. A link (a symbolic link, a junction, any reparse point) may lead anywhere, and a file
// with a second name (a hard link) may be another user's file elsewhere, so neither is the
// library's own. The rule is a pure function of what the system tells of a file, so that both
// builds test it with what the other system would tell.
#pragma once

#include <cstdint>

namespace qrv::platform {

struct FileFound {
    bool regular = false;  // a plain file of data: not a directory, pipe, socket or device
    bool link = false;     // a link itself, opened without following it
    std::uint64_t names = 0;
};

constexpr bool IsOwnLogFile(const FileFound& file) {
    return file.regular && !file.link && file.names == 1;
}

// What Windows tells of a file opened without following a link: the attributes and the number of
// links of GetFileInformationByHandle, and whether GetFileType calls it a file on disk.
FileFound FileFoundOnWindows(std::uint32_t attributes, std::uint32_t numberOfLinks, bool onDisk);

// The attribute bits that FileFoundOnWindows looks at, as Windows defines them.
inline constexpr std::uint32_t kWindowsDirectoryAttribute = 0x10;
inline constexpr std::uint32_t kWindowsDeviceAttribute = 0x40;
inline constexpr std::uint32_t kWindowsReparsePointAttribute = 0x400;

}  // namespace qrv::platform
