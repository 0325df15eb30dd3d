// The steps of the Windows file operations that take room on the disk: one write, cutting a file
// back, copying a file to a new one; and the room that is left (the seam's RoomBeside). They lie in
// a file of their own so that a test program can link a nearly full disk in their place.
#pragma once

#include <windows.h>

#include <string>

namespace qrv::platform {

// One WriteFile of at most size bytes; written receives how many went through. False when the
// write failed (ERROR_DISK_FULL on a full disk).
bool WriteToFile(HANDLE file, const char* data, DWORD size, DWORD& written);

// Cuts the file, open for writing, back to size bytes (SetFilePointerEx, SetEndOfFile); true when
// done.
bool SetFileEnd(HANDLE file, LARGE_INTEGER size);

// Copies the file from to a new file to (CopyFileW, which fails when to exists); false when the
// copy did not go through, and GetLastError tells why.
bool CopyToNewFile(const std::wstring& from, const std::wstring& to);

}  // namespace qrv::platform
