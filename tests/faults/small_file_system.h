// A small file system of the test's own, to fill up and play a nearly full disk with: a tmpfs
// mounted in a mount namespace private to the test process (its helper processes see it too), so
// that it is gone with the process whatever happens. Needs the right to mount (root); where that
// is not there, Mounted() is false and Reason() says why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qrv::test {

class SmallFileSystem {
  public:
    // Mounts it on a new directory inside parent.
    explicit SmallFileSystem(const std::filesystem::path& parent);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    const std::filesystem::path& Path() const { return path_; }

    // Fills it with a file of its own until only about bytes are left (whole pages).
    bool FillLeaving(std::uint64_t bytes) const;

  private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace qrv::test
