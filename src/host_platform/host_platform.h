// The host side of the platform layer: what a program that loads the library needs and the
// library itself never does (tools/qrv, the tests and the benchmarks load it as a diagnostic
// application does). A static library of its own, which those programs link and the library never
// does. The win32_*.cpp files implement it with the Win32 API, the posix_*.cpp files with dlopen
// and the C library. Paths are texts of the seam, as in platform/platform.h (UTF-8 on Windows).
#pragma once

#include <cstdint>
#include <string>

namespace qrv::platform {

// ---- Dynamic libraries ------------------------------------------------------------------------

using LibraryHandle = void*;

// Loads the library file at path; null on failure.
LibraryHandle LoadDynamicLibrary(const std::string& path);
// The address of an exported name, or null.
void* FindExport(LibraryHandle library, const char* name);
// The address of the export with that ordinal (Windows); null where ordinals do not exist.
void* FindExportByOrdinal(LibraryHandle library, std::uint16_t ordinal);
void FreeDynamicLibrary(LibraryHandle library);
// The reason of the last failed load, for messages.
std::string LastLoadError();

// ---- Terminal ---------------------------------------------------------------------------------

// Whether the C runtime's file descriptor fd (0 stdin, 1 stdout, 2 stderr) is an interactive
// terminal rather than a file or a pipe.
bool IsTerminal(int fd);

}  // namespace qrv::platform
