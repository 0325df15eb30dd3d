// Keeps a file from being deleted, moved or replaced while the object lives, the way the platform
// allows: on Windows by holding it open without sharing deletion, on POSIX by a read-only directory
// (which keeps new files out of it too, and does not stop a privileged user).
#pragma once

#include <filesystem>
#include <string>

namespace qrv::test {

class DeletionBlocker {
  public:
    DeletionBlocker(const std::filesystem::path& directory, const std::string& name);
    ~DeletionBlocker();
    DeletionBlocker(const DeletionBlocker&) = delete;
    DeletionBlocker& operator=(const DeletionBlocker&) = delete;

    // False when the platform, for this user, cannot keep the file from being deleted.
    bool Active() const { return active_; }

  private:
    std::filesystem::path directory_;
    void* handle_ = nullptr;
    bool active_ = false;
};

}  // namespace qrv::test
