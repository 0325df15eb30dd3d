// What the fault tests need of the process's privileges and of other programs' hold on files.
#pragma once

#include <cstdint>
#include <string>

namespace qrv::test {

// Ends root's privileges for the rest of the process (it becomes the user "nobody"), so that file
// permissions apply to it. Does nothing for a process without them.
void GiveUpRoot();

// Sets the process's file size limit to bytes, as ulimit -f does (POSIX: RLIMIT_FSIZE, its soft
// limit); false where the platform has no such limit.
bool LimitFileSize(std::uint64_t bytes);

// How another program shares a file that it holds open for reading.
enum class Sharing {
    Reading,            // with readers only: the file can be neither written, replaced, moved nor deleted
    ReadingAndWriting,  // with readers and writers, not with deletion: it can be written, but neither
                        // replaced, moved nor deleted (a viewer that follows a growing file)
};

// A file held open the way another program would hold it, so that it can be neither deleted nor
// replaced while the object lives; Held() is false where the platform cannot express that.
class FileHolder {
  public:
    explicit FileHolder(const std::string& path, Sharing sharing = Sharing::Reading);
    ~FileHolder();
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;
    bool Held() const { return handle_ != nullptr; }

  private:
    void* handle_ = nullptr;
};

}  // namespace qrv::test
