// The process's file size limit (RLIMIT_FSIZE: ulimit -f, systemd's LimitFSIZE=, the limit of a
// batch scheduler): a write that would take a file beyond it raises SIGXFSZ, whose default action
// ends the process. The log's writes and copies stay within the limit, and the signal of a write
// that goes beyond it all the same (a file that another program grew in between) never reaches
// the host: it is blocked for the writing thread while the library writes, and taken away before
// the thread's own signal mask comes back.
#pragma once

#include <csignal>
#include <cstdint>

namespace qrv::platform {

// Whether a file of size bytes is within the limit (always, without a limit).
bool FitsFileSizeLimit(std::uint64_t size);

// While it lives, SIGXFSZ is blocked for the calling thread when the process has a file size
// limit; one raised meanwhile for this thread is taken away before its signal mask is restored.
class FileSizeSignalGuard {
  public:
    FileSizeSignalGuard();
    ~FileSizeSignalGuard();
    FileSizeSignalGuard(const FileSizeSignalGuard&) = delete;
    FileSizeSignalGuard& operator=(const FileSizeSignalGuard&) = delete;

  private:
    sigset_t previous_{};
    bool masked_ = false;  // the mask was changed and is to be restored
};

}  // namespace qrv::platform
