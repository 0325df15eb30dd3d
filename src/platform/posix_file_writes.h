// The steps of the POSIX file operations that take room on the disk or give it back: one write,
// cutting a file back, removing a copy that was not completed; and the room that is left (the
// seam's RoomBeside). They lie in a file of their own so that a test program can link a nearly
// full disk in their place.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace qrv::platform {

// One write(2) of at most size bytes: how many were written, or -1 with errno set (ENOSPC on a
// full disk, EINTR when a signal came first).
ssize_t WriteToFile(int fd, const char* data, std::size_t size);

// Cuts the open file back to size bytes (ftruncate); true when done.
bool CutFileBack(int fd, off_t size);

// Removes the temporary file of a copy that was not completed.
void RemoveUnfinishedCopy(const std::string& path);

}  // namespace qrv::platform
