// Paths for tests: the directory of the running test program (where the build puts the libraries
// too) and fresh temporary directories that remove themselves.
#pragma once

#include <filesystem>
#include <string>

namespace qrv::test {

// The directory of the running executable, ending with the platform's separator.
std::string ExecutableDirectory();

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
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace qrv::test
