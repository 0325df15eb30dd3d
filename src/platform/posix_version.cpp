// POSIX side of the file version: the library file carries its version in an ELF note, read back
// from the file at the given path.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <limits>

#include "platform/platform.h"
#include "platform/posix_elf_version_note.h"

namespace qrv::platform {

namespace {

// A file opened for reading, closed when it goes out of scope.
class ReadOnlyFile {
  public:
    // Only a regular file is kept open: a directory or a device would answer reads in its own way,
    // and the open does not wait on a pipe put in the file's place.
    explicit ReadOnlyFile(const std::string& path)
        : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
        struct stat status {};
        if (descriptor_ >= 0 && (fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode))) {
            close(descriptor_);
            descriptor_ = -1;
        }
    }
    ~ReadOnlyFile() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }

    // Reads exactly size bytes at offset; false when the file ends before or the read fails.
    bool ReadAt(std::uint64_t offset, void* out, std::size_t size) const {
        auto* bytes = static_cast<unsigned char*>(out);
        while (size > 0) {
            if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
                return false;
            }
            const ssize_t got = pread(descriptor_, bytes, size, static_cast<off_t>(offset));
            if (got <= 0) {
                return false;
            }
            bytes += got;
            size -= static_cast<std::size_t>(got);
            offset += static_cast<std::uint64_t>(got);
        }
        return true;
    }

  private:
    int descriptor_;
};

}  // namespace

FileVersion ReadFixedFileVersion(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    const ReadOnlyFile file(path);
    if (!file.IsOpen()) {
        return {};
    }
    return ReadElfVersionNote([&file](std::uint64_t offset, void* out, std::size_t size) {
        return file.ReadAt(offset, out, size);
    });
}

}  // namespace qrv::platform
