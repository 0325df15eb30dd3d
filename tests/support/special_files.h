// Things that are not regular files, put in a log file's place by the tests of what the library
// does with them: pipes, sockets, devices and symbolic links. Where the platform has no such
// thing for a test to make (Windows), Made() is false and the test is skipped.
#pragma once

#include <filesystem>
#include <string>

namespace qrv::test {

enum class SpecialKind {
    Fifo,            // a named pipe that nobody reads: opening it to write would wait for a reader
    FifoWithReader,  // a named pipe that this object reads: opening it to write goes through
    Socket,          // a listening local socket
    ZeroDevice,      // a character device that reads as endless zero bytes
};

class SpecialFile {
  public:
    SpecialFile(const std::filesystem::path& path, SpecialKind kind);
    ~SpecialFile();
    SpecialFile(const SpecialFile&) = delete;
    SpecialFile& operator=(const SpecialFile&) = delete;

    bool Made() const { return made_; }
    // Still there, and still of its kind.
    bool Intact() const;
    // The bytes that reached the pipe since it was made (FifoWithReader; empty for the others).
    std::string Received() const;

  private:
    std::filesystem::path path_;
    SpecialKind kind_;
    bool made_ = false;
    int descriptor_ = -1;
};

// Makes link a symbolic link to target (which need not exist); false where that cannot be done.
bool MakeSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link);

// True when path is a symbolic link (whatever it points at).
bool IsSymbolicLink(const std::filesystem::path& path);

// How many names the file has (its hard links), or 0 when it cannot be looked at.
unsigned HardLinkCount(const std::filesystem::path& path);

// The permission bits of the file (0600 ...), or -1 when it cannot be looked at.
int PermissionBits(const std::filesystem::path& path);

// Makes the file's permission bits mode, where the platform has them.
void SetPermissionBits(const std::filesystem::path& path, int mode);

}  // namespace qrv::test
