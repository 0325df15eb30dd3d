// Windows side of the file operations on the log's files, with the wide-character calls on paths
// widened from UTF-8: measuring with CreateFileW and GetFileSizeEx, appending with WriteFile on an
// append-only handle (a write that does not go through whole is undone with SetFilePointerEx and
// SetEndOfFile), copying with CopyFileW to a temporary name that MoveFileExW gives the copy's name
// once complete, deleting with DeleteFileW. Only files on disk count: a device or a pipe does not,
// and a directory or a link (a reparse point) is neither copied nor replaced.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/win32_file_writes.h"
#include "platform/win32_text.h"

namespace qrv::platform {

namespace {

// A line is written with one WriteFile; only a text beyond this takes several.
constexpr std::size_t kLargestWrite = 1u << 30;
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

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

HANDLE OpenFile(const std::wstring& path, DWORD access, DWORD disposition) {
    if (path.empty()) {
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(path.c_str(), access, kShareReadWrite, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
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

// A file of its own: not a directory, and not a link (a reparse point) to something elsewhere.
bool IsPlainFile(DWORD attributes) {
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

}  // namespace

std::int64_t MeasureRegularFile(const std::string& path) {
    // Read access shared with readers and writers, as the C runtime opens a file for reading; a
    // directory does not open without backup semantics.
    const FileHandle file(OpenFile(WidenPath(path), GENERIC_READ, OPEN_EXISTING));
    LARGE_INTEGER size{};
    if (!file.OnDisk() || GetFileSizeEx(file.get(), &size) == 0) {
        return 0;
    }
    return size.QuadPart > 0 ? static_cast<std::int64_t>(size.QuadPart) : 0;
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
    const std::wstring wide = WidenPath(path);
    // Append access: every write goes to the end of the file, whoever else writes to it.
    const FileHandle file(OpenFile(wide, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, OPEN_ALWAYS));
    if (!file.OnDisk()) {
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

CopyOutcome CopyFileReplacing(const std::string& from, const std::string& temporary, const std::string& to) {
    const std::wstring source = WidenPath(from);
    const std::wstring copy = WidenPath(temporary);
    const std::wstring target = WidenPath(to);
    if (source.empty() || copy.empty() || target.empty()) {
        return CopyOutcome::Failed;
    }
    const DWORD sourceAttributes = GetFileAttributesW(source.c_str());
    if (sourceAttributes == INVALID_FILE_ATTRIBUTES) {
        return IsMissing(GetLastError()) ? CopyOutcome::SourceMissing : CopyOutcome::Failed;
    }
    const DWORD targetAttributes = GetFileAttributesW(target.c_str());
    if (!IsPlainFile(sourceAttributes) ||
        (targetAttributes != INVALID_FILE_ATTRIBUTES && !IsPlainFile(targetAttributes))) {
        return CopyOutcome::Failed;
    }
    // A stale copy of an interrupted rotation goes; the copy is then made anew, exclusively.
    DeleteFileW(copy.c_str());
    if (!CopyToNewFile(source, copy)) {
        const DWORD error = GetLastError();
        DeleteFileW(copy.c_str());
        return IsMissing(error) ? CopyOutcome::SourceMissing : CopyOutcome::Failed;
    }
    if (MoveFileExW(copy.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
        DeleteFileW(copy.c_str());
        return CopyOutcome::Failed;
    }
    return CopyOutcome::Copied;
}

void RemoveRegularFile(const std::string& path) {
    const std::wstring wide = WidenPath(path);
    if (!wide.empty()) {
        DeleteFileW(wide.c_str());
    }
}

}  // namespace qrv::platform
