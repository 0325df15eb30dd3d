// Windows side of the file operations on the log's files, with the wide-character calls on paths
// widened from UTF-8: measuring with CreateFileW and GetFileInformationByHandleEx, appending with
// WriteFile on an append-only handle (a write that does not go through whole is undone with
// SetFilePointerEx and SetEndOfFile), copying with CopyFileW to a temporary name, moving and
// replacing with MoveFileExW, deleting with DeleteFileW. A file is opened without following a link
// in its place (FILE_FLAG_OPEN_REPARSE_POINT) and used only when it is the library's own: a file on
// disk, not a directory, not a link (any reparse point: a symbolic link, a junction) and with one
// name (a hard link may be another user's file elsewhere). Whether another program holds a file so
// that it cannot go is asked by opening it as the rotation needs it: with the right to delete it,
// sharing nothing when it is to be replaced (a file that is open at all cannot be), sharing
// everything when it is to be moved or deleted.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/own_file_rule.h"
#include "platform/platform.h"
#include "platform/win32_file_writes.h"
#include "platform/win32_text.h"

namespace qrv::platform {

static_assert(kWindowsDirectoryAttribute == FILE_ATTRIBUTE_DIRECTORY);
static_assert(kWindowsDeviceAttribute == FILE_ATTRIBUTE_DEVICE);
static_assert(kWindowsReparsePointAttribute == FILE_ATTRIBUTE_REPARSE_POINT);

namespace {

// A line is written with one WriteFile; only a text beyond this takes several.
constexpr std::size_t kLargestWrite = 1u << 30;
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A scanner, an indexer or a backup agent holds a file for a moment once it was written: a move,
// replacement or deletion that such a hold stops is tried again after each of these pauses, some
// 40 milliseconds in all.
constexpr DWORD kPausesForAHold[] = {1, 2, 5, 10, 20};

class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Open, and a file on disk rather than a device or a pipe.
    bool OnDisk() const { return valid() && GetFileType(handle_) == FILE_TYPE_DISK; }

  private:
    HANDLE handle_;
};

// Opens the file itself, never what a link in its place points at.
HANDLE OpenFile(const std::wstring& path, DWORD access, DWORD disposition, DWORD share = kShareReadWrite) {
    if (path.empty()) {
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(path.c_str(), access, share, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The size of the open file when it is the library's own; nothing for anything else. The handle
// needs the right to read attributes. (GetFileInformationByHandle would tell the same, but asks
// for the volume too, which costs a Wine process several times the whole of an entry.)
std::optional<std::int64_t> SizeOfOwnFile(const FileHandle& file) {
    FILE_STANDARD_INFO standard{};
    FILE_ATTRIBUTE_TAG_INFO attributes{};
    if (!file.valid() ||
        GetFileInformationByHandleEx(file.get(), FileStandardInfo, &standard, sizeof standard) == 0 ||
        GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &attributes, sizeof attributes) == 0 ||
        !IsOwnLogFile(FileFoundOnWindows(attributes.FileAttributes, standard.NumberOfLinks, file.OnDisk()))) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(standard.EndOfFile.QuadPart);
}

// Writes the bytes; returns how many were written, fewer when the write failed (a full disk).
std::size_t WriteWhole(HANDLE file, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kLargestWrite));
        DWORD written = 0;
        if (!WriteToFile(file, bytes.data() + done, size, written) || written == 0) {
            break;
        }
        done += written;
    }
    return done;
}

// Cuts the file back to size bytes, through a handle of its own: the append handle may not.
bool CutBack(const std::wstring& path, LARGE_INTEGER size) {
    const FileHandle file(OpenFile(path, GENERIC_WRITE, OPEN_EXISTING));
    return file.OnDisk() && SetFileEnd(file.get(), size);
}

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool IsHold(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

// A file of its own: not a directory, and not a link (a reparse point) to something elsewhere.
bool IsPlainFile(DWORD attributes) {
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

enum class Found { Own, Missing, Other };

// What is at path, from its attributes alone: anything but a plain file, and a read-only file,
// may not be replaced, moved or deleted.
Found LookAtAttributes(const std::wstring& path) {
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return IsMissing(GetLastError()) ? Found::Missing : Found::Other;
    }
    return IsPlainFile(attributes) && (attributes & FILE_ATTRIBUTE_READONLY) == 0 ? Found::Own : Found::Other;
}

// What is at path: the library's own file, which may be replaced, moved or deleted, nothing, or
// something else.
Found Look(const std::wstring& path) {
    const Found found = LookAtAttributes(path);
    if (found != Found::Own) {
        return found;
    }
    const FileHandle file(OpenFile(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, kShareAll));
    if (!file.valid()) {
        return IsMissing(GetLastError()) ? Found::Missing : Found::Other;
    }
    return SizeOfOwnFile(file).has_value() ? Found::Own : Found::Other;
}

// Runs operation until it succeeds, or fails for another reason than a hold, or the pauses for a
// hold are over; the last error stays for GetLastError.
template <typename Operation>
bool WaitingOutAHold(Operation operation) {
    for (const DWORD pause : kPausesForAHold) {
        if (operation()) {
            return true;
        }
        if (!IsHold(GetLastError())) {
            return false;
        }
        Sleep(pause);
    }
    return operation();
}

// Frees the name temporary of whatever a stale copy or anyone else left there (a link, too, which
// goes itself): true when nothing is there any more. A directory stays, and so the name is taken.
bool ClearTemporaryName(const std::wstring& temporary) {
    const DWORD attributes = GetFileAttributesW(temporary.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return IsMissing(GetLastError());
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (DeleteFileW(temporary.c_str()) != 0 || IsMissing(GetLastError()));
}

}  // namespace

std::int64_t MeasureRegularFile(const std::string& path) {
    // Read access shared with readers and writers, as the C runtime opens a file for reading; a
    // directory does not open without backup semantics.
    const FileHandle file(OpenFile(WidenPath(path), GENERIC_READ, OPEN_EXISTING));
    return std::max<std::int64_t>(SizeOfOwnFile(file).value_or(0), 0);
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
    const std::wstring wide = WidenPath(path);
    // Append access: every write goes to the end of the file, whoever else writes to it.
    const FileHandle file(OpenFile(wide, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, OPEN_ALWAYS));
    if (!SizeOfOwnFile(file).has_value()) {
        return false;
    }
    const std::size_t written = WriteWhole(file.get(), bytes);
    if (written == bytes.size()) {
        return true;
    }
    // Under the log's mutex nobody else appended in between: the file goes back to what it was
    // before the written part of the bytes.
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.get(), &size) != 0 && static_cast<std::uint64_t>(size.QuadPart) >= written) {
        size.QuadPart -= static_cast<LONGLONG>(written);
        CutBack(wide, size);
    }
    return false;
}

LogFileFacts InspectLogFile(const std::string& path, LogFileUse use) {
    const std::wstring wide = WidenPath(path);
    switch (LookAtAttributes(wide)) {
        case Found::Own:
            break;
        case Found::Missing:
            return {LogFileState::Absent, 0};
        case Found::Other:
            return {LogFileState::Blocked, 0};
    }
    const FileHandle file(OpenFile(wide, DELETE | FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                                   use == LogFileUse::Replace ? 0 : kShareAll));
    if (!file.valid()) {
        return {IsMissing(GetLastError()) ? LogFileState::Absent : LogFileState::Blocked, 0};
    }
    const std::optional<std::int64_t> size = SizeOfOwnFile(file);
    if (!size.has_value()) {
        return {LogFileState::Blocked, 0};
    }
    return {LogFileState::Own, *size};
}

TemporaryOutcome CopyToTemporary(const std::string& from, const std::string& temporary) {
    const std::wstring source = WidenPath(from);
    const std::wstring copy = WidenPath(temporary);
    switch (Look(source)) {
        case Found::Own:
            break;
        case Found::Missing:
            return TemporaryOutcome::SourceMissing;
        case Found::Other:
            return TemporaryOutcome::Failed;
    }
    if (copy.empty()) {
        return TemporaryOutcome::Failed;
    }
    if (!ClearTemporaryName(copy)) {
        return TemporaryOutcome::NameTaken;
    }
    // Made anew, exclusively: CopyToNewFile fails when a file was planted at the name in between.
    if (!CopyToNewFile(source, copy)) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
            return TemporaryOutcome::NameTaken;
        }
        DeleteFileW(copy.c_str());
        return IsMissing(error) ? TemporaryOutcome::SourceMissing : TemporaryOutcome::Failed;
    }
    return TemporaryOutcome::Made;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    const std::wstring source = WidenPath(from);
    const std::wstring target = WidenPath(to);
    if (Look(source) != Found::Own || Look(target) == Found::Other) {
        return false;
    }
    return WaitingOutAHold(
        [&] { return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0; });
}

void DiscardTemporary(const std::string& temporary) {
    const std::wstring wide = WidenPath(temporary);
    if (!wide.empty()) {
        DeleteFileW(wide.c_str());
    }
}

bool RemoveRegularFile(const std::string& path) {
    const std::wstring wide = WidenPath(path);
    switch (Look(wide)) {
        case Found::Own:
            break;
        case Found::Missing:
            return true;
        case Found::Other:
            return false;
    }
    return WaitingOutAHold([&] { return DeleteFileW(wide.c_str()) != 0 || IsMissing(GetLastError()); });
}

}  // namespace qrv::platform
