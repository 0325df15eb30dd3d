// The seam between the library and the operating system. Everything outside src/platform and
// src/api is written against these few operations and never sees which system it runs on.
// The win32_*.cpp files implement them with the Win32 API, the posix_*.cpp files with our own layer
// that behaves the same; portable_*.cpp hold what both sides share (the ini parser, the ELF reader).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qrv::platform {

// ---- Module file ------------------------------------------------------------------------------

// Identifies a loaded module: on Windows its HMODULE, on POSIX any address inside it.
// A null handle designates the host program's executable file.
using ModuleHandle = const void*;

// Writes the full path of the module's file into buffer, NUL-terminated, truncated to size - 1
// characters, and returns the number of characters written; 0 when the path is not known.
std::uint32_t ModuleFileName(ModuleHandle module, char* buffer, std::uint32_t size);

// How this platform writes a module path, which decides how it is split into directory and name.
enum class PathStyle { Windows, Posix };
PathStyle NativePathStyle();

// The handle of the module that holds address (Windows: its HMODULE; POSIX: the address itself).
ModuleHandle ModuleOfAddress(const void* address);

// ---- Dynamic libraries (hosts and tests load the library as a diagnostic application does) -----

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

// ---- Named mutex ------------------------------------------------------------------------------

// A mutex shared by every thread of the process and every process that opens the same name.
// A holder that ends without releasing it does not block the others: the next wait acquires it.
// The owning thread may wait again (each wait needs its release), as with a Win32 mutex.
using MutexHandle = void*;

// Opens the mutex of that name, creating it if no process has; null on failure. On POSIX the name
// is made of letters, digits, '_', '-' and '.'; other names fail.
MutexHandle CreateNamedMutex(const wchar_t* name);
// Waits without time-out; an abandoned mutex counts as acquired. A null handle does nothing.
void WaitNamedMutex(MutexHandle mutex);
// Releases one wait of the calling thread; does nothing for a thread that does not own it.
void ReleaseNamedMutex(MutexHandle mutex);
// Closes the handle; not while another thread waits on it or owns it through it.
void CloseNamedMutex(MutexHandle mutex);

// ---- Local time -------------------------------------------------------------------------------

struct LocalTime {
    std::int16_t day = 0;     // 1..31
    std::int16_t month = 0;   // 1..12
    std::int16_t year = 0;    // in full, e.g. 2017
    std::int16_t hour = 0;    // 0..23
    std::int16_t minute = 0;  // 0..59
    std::int16_t second = 0;  // 0..59
};

// The local time of a log entry: the system clock's, or that of the source set for tests.
LocalTime CurrentLocalTime();

// The system clock's local time (each side of the seam).
LocalTime SystemLocalTime();

// For tests only: CurrentLocalTime answers with source() from now on; null restores the clock.
void SetLocalTimeSourceForTesting(LocalTime (*source)());

// ---- Ini files --------------------------------------------------------------------------------

// The value text of key in section of the ini file at path, or defaultValue (without its trailing
// blanks) when the file, the section or the key is absent; read, as by GetPrivateProfileStringA,
// into a zeroed 1024-byte buffer offered as 1023 characters, so at most 1022 characters.
std::string ReadIniString(const char* section, const char* key, const char* defaultValue, const char* path);

// The value of key as an integer, or defaultValue when the file, the section or the key is absent.
std::int32_t ReadIniInt(const char* section, const char* key, std::int32_t defaultValue, const char* path);

// ---- Files ------------------------------------------------------------------------------------

// The size in bytes of the regular file at path, opened for reading, measured and closed; 0 when
// it cannot be opened or is something else (a directory, a device, a pipe).
std::int64_t MeasureRegularFile(const std::string& path);

// Opens the file at path for appending in binary mode (creating it if absent), writes the bytes
// with one write and closes it. False when it cannot be opened; write errors are ignored.
bool AppendToFile(const std::string& path, std::string_view bytes);

// Copies from to to, overwriting to. Failures are ignored by the callers, so nothing is reported.
void CopyFileOverwrite(const std::string& from, const std::string& to);
// Deletes the file. A missing file or one in use stays as it is.
void RemoveFile(const std::string& path);

// ---- Version of a file ------------------------------------------------------------------------

enum class FileVersionStatus {
    Found,       // version carried in the file and read
    Unreadable,  // the file carries version information, but reading it failed
    None,        // no version information for that file
};

struct FileVersion {
    FileVersionStatus status = FileVersionStatus::None;
    std::uint32_t mostSignificant = 0;   // high 16 bits: first number, low 16 bits: second
    std::uint32_t leastSignificant = 0;  // high 16 bits: third number, low 16 bits: fourth
};

FileVersion ReadFixedFileVersion(const std::string& path);

// ---- Terminal ---------------------------------------------------------------------------------

// Whether the C runtime's file descriptor fd (0 stdin, 1 stdout, 2 stderr) is an interactive
// terminal rather than a file or a pipe.
bool IsTerminal(int fd);

}  // namespace qrv::platform
