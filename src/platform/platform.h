// The seam between the library and the operating system: the operations that the library itself
// calls, and nothing more. Everything outside src/platform and src/api is written against them and
// never sees which system it runs on. The win32_*.cpp files implement them with the Win32 API, the
// posix_*.cpp files with our own layer that behaves the same. What a program that loads the
// library needs (loading it, the terminal) is the host side, src/host_platform, which the library
// never links. The library has no test hook: a test program that needs another clock or a nearly
// full disk links objects of its own in place of the files that hold the clock and the file writes
// (tests/support/platform_test_hooks.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qrv::platform {

// ---- Module file ------------------------------------------------------------------------------

// Paths that travel through the seam are texts in UTF-8 on Windows (the Windows side widens them
// for the wide-character calls, so any directory the host can load the library from works; a text
// that is not valid UTF-8 is taken in the ANSI code page, as a command line gives it) and the file
// system's own bytes on POSIX.

// Identifies a loaded module: on Windows its HMODULE, on POSIX any address inside it.
// A null handle designates the host program's executable file.
using ModuleHandle = const void*;

enum class ModulePathStatus {
    Found,     // path holds the module's full path
    NotFound,  // the platform gives no path for the module
    Unusable,  // the platform's path does not fit the room it has (Windows: 1023 characters), or
               // cannot be made absolute: no part of it may be taken for the module's directory
};

struct ModulePath {
    ModulePathStatus status = ModulePathStatus::NotFound;
    std::string path;  // the full path when Found, else empty
};

// The full path of the module's file. Windows: as GetModuleFileNameW gives it, when it holds at
// most 1023 characters. POSIX: the path the host loaded the library by, whatever its length, made
// absolute against the current directory without resolving symbolic links, so that a library
// reached through a link lies beside the link.
ModulePath ModuleFilePath(ModuleHandle module);

// How this platform writes a module path, which decides how it is split into directory and name.
enum class PathStyle { Windows, Posix };
PathStyle NativePathStyle();

// The handle of the module that holds address (Windows: its HMODULE; POSIX: the address itself).
ModuleHandle ModuleOfAddress(const void* address);

// ---- The calling thread -----------------------------------------------------------------------

// What the library does runs to its end on the host's thread that called it. POSIX: the thread's
// cancellation (pthread_cancel) is held off meanwhile, as it would otherwise end the thread inside
// one of the library's file operations, with the log's mutex held and the library's clean-up
// never run; a cancellation that comes meanwhile takes effect at the thread's next cancellation
// point after the library returns. Windows: there is nothing to hold off.
using CancellationState = int;
// Holds off the calling thread's cancellation; returns the state that the thread had.
CancellationState HoldOffCancellation();
// Gives the calling thread back the state that HoldOffCancellation returned.
void RestoreCancellation(CancellationState previous);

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

// The local time of a log entry: the system clock's. Alone in its file on each side, so that a
// test program can link a clock of its own in its place.
LocalTime CurrentLocalTime();

// ---- Ini files --------------------------------------------------------------------------------

// The value text of key in section of the ini file at path, or defaultValue (without its trailing
// blanks) when the file, the section or the key is absent; read, as the Windows profile functions
// read it, into a zeroed 1024-character buffer offered as 1023 characters, so at most 1022
// characters. A file saved as UTF-16 little-endian (with its byte-order mark) is read as well as
// one of bytes; a name or a value stops at a NUL character in the file. As Windows reads them, a
// UTF-8 byte-order mark is part of the first line (a section header there is not seen) and a file
// in big-endian UTF-16 gives no value. Windows gives the value in the ANSI code page, POSIX the
// file's bytes (the text of a UTF-16 file in UTF-8).
std::string ReadIniString(const char* section, const char* key, const char* defaultValue, const char* path);

// The value of key as an integer, or defaultValue when the file, the section or the key is absent.
std::int32_t ReadIniInt(const char* section, const char* key, std::int32_t defaultValue, const char* path);

// ---- Files ------------------------------------------------------------------------------------

// The log's files are the library's own: regular files with one name (one link) in its own
// directory. Nothing else in a log file's place counts as one of them (a symbolic link, a junction
// or any other reparse point, a second name of a file that has others, a directory, a pipe, a
// socket, a device): it is not measured, written, copied from or over, moved or deleted, and is
// left as it is. None of
// these operations follows a link or waits on a pipe or a device. The steps that take room on the
// disk, and the question of how much room is left, lie in a file of their own on each side
// (posix_file_writes.cpp, win32_file_writes.cpp), so that a test program can replace them.

// The size in bytes of the library's own file at path; 0 when it is absent, cannot be opened, or
// is anything else.
std::int64_t MeasureRegularFile(const std::string& path);

// Appends bytes to the library's own file at path with one write, creating the file if it is
// absent. A write that does not go through whole (a full disk) is undone: the file is cut back to
// its size before the write, so that it never holds part of the bytes. A write that would take the
// file beyond the process's file size limit (POSIX: RLIMIT_FSIZE) is not attempted, and no signal
// of such a limit reaches the process. True when the bytes were written.
bool AppendToFile(const std::string& path, std::string_view bytes);

// What is to become of a log file that a rotation inspects.
enum class LogFileUse {
    Replace,  // another file takes its name (Windows: nobody may have it open at all)
    Remove,   // it is moved away or deleted (Windows: whoever has it open must share deletion)
};

enum class LogFileState {
    Absent,   // nothing is there
    Own,      // the library's own file, which may go now
    Blocked,  // anything else, a read-only file, or one that another program holds (Windows)
};

struct LogFileFacts {
    LogFileState state = LogFileState::Absent;
    std::int64_t size = 0;  // of an Own file
};

// What a rotation finds at path, before it changes anything.
LogFileFacts InspectLogFile(const std::string& path, LogFileUse use);

enum class TemporaryOutcome {
    Made,           // temporary holds the file
    SourceMissing,  // there is no file at from; nothing was changed
    NameTaken,      // something that may not be removed holds the name temporary (a directory):
                    // nothing was changed, another name may be tried
    Failed,         // from is not the library's own file, or the copy could not be completed (a
                    // full disk, the file size limit): nothing was changed, temporary is gone
};

// Makes temporary, a name beside from, a complete copy of the library's own file from. A stale
// file or a link left at that name is removed first; the copy is then made anew, exclusively.
TemporaryOutcome CopyToTemporary(const std::string& from, const std::string& temporary);

// Gives the library's own file from the name to beside it, replacing the library's own file there
// and nothing else. Windows: a momentary hold of either by another program is waited out. True
// when done.
bool MoveReplacing(const std::string& from, const std::string& to);

// Removes a temporary file that is no longer wanted.
void DiscardTemporary(const std::string& temporary);

// Deletes the library's own file at path; anything else stays as it is. Windows: a momentary hold
// is waited out. True when nothing is left at path (also when nothing was there).
bool RemoveRegularFile(const std::string& path);

// The room left for this process's new files on the file system that holds path's directory, in
// bytes; the largest value when it cannot be told.
std::uint64_t RoomBeside(const std::string& path);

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

// The fixed file version that the file at path carries (Windows: its version resource, read with
// the system's version functions; POSIX: its version note).
FileVersion ReadFixedFileVersion(const std::string& path);

// The fixed file version that a loaded module carries, read without loading anything, so that the
// load notification may call it. Windows: the version resource of the module's image as the system
// mapped it (FindResourceW, LoadResource), so that a file replaced on disk after the load changes
// nothing. POSIX: the version note of the module's file, which read at the load is the file loaded.
FileVersion ReadModuleFixedFileVersion(ModuleHandle module);

}  // namespace qrv::platform
