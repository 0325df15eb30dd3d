// What the fault tests need of the process's privileges and of other programs' hold on files.
#pragma once

#include <string>

namespace qrv::test {

// Ends root's privileges for the rest of the process (it becomes the user "nobody"), so that file
// permissions apply to it. Does nothing for a process without them.
void GiveUpRoot();

// A file held open the way another program would hold it, so that it can be neither deleted nor
// overwritten while the object lives; Held() is false where the platform cannot express that.
class FileHolder {
  public:
    explicit FileHolder(const std::string& path);
    ~FileHolder();
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;
    bool Held() const { return handle_ != nullptr; }

  private:
    void* handle_ = nullptr;
};

}  // namespace qrv::test
