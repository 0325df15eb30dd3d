// A /tmp of the test's own (POSIX): a tmpfs mounted on /tmp in a mount namespace private to the test
// process, which the processes it starts afterwards share. A test that plants or removes the log's
// lock file does it there, where no other test run on the machine (another checkout's, whose
// processes share the real /tmp) can be disturbed by it. Needs the right to mount (root); where that
// is not there (or the build itself lies in /tmp), Made() is false and Reason() says why. Files made in /tmp
// before it are not seen while it lives: make temporary directories after it.
#pragma once

#include <string>

namespace qrv::test {

class PrivateTmp {
  public:
    PrivateTmp();
    ~PrivateTmp();
    PrivateTmp(const PrivateTmp&) = delete;
    PrivateTmp& operator=(const PrivateTmp&) = delete;

    bool Made() const { return made_; }
    const std::string& Reason() const { return reason_; }

  private:
    bool made_ = false;
    std::string reason_;
};

}  // namespace qrv::test
