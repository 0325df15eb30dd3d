// Paths for tests: the directory of the running test program (where the build puts the libraries
// too) and fresh temporary directories that remove themselves.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qrv::test {

// The directory of the running executable, ending with the platform's separator.
std::string ExecutableDirectory();

// The path as a text of the platform seam: UTF-8 on Windows, the file system's bytes on POSIX.
std::string SeamPath(const std::filesystem::path& path);

// The path named by a UTF-8 text, also one that the ANSI code page of Windows cannot hold.
std::filesystem::path PathOfUtf8(std::string_view utf8);

// A new, empty directory under the system's temporary directory, removed with everything in it
// when the object goes.
class TempDirectory {
  public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path as the library reports its directory: native form, ending with the separator.
    std::string WithSeparator() const;
    std::filesystem::path operator/(const std::string& name) const { return path_ / PathOfUtf8(name); }

  private:
    std::filesystem::path path_;
};

}  // namespace qrv::test
