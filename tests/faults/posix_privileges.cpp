#include <grp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "privileges.h"

namespace qrv::test {

void GiveUpRoot() {
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0) {
        (void)setgroups(0, nullptr);
        (void)setgid(kNobody);
        (void)setuid(kNobody);
        // Keeps the process inspectable by its own tools (a sanitizer's leak check) after the change.
        (void)prctl(PR_SET_DUMPABLE, 1);
    }
}

bool LimitFileSize(std::uint64_t bytes) {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return false;
    }
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// An open file does not keep a POSIX file from being deleted or replaced: never held.
FileHolder::FileHolder(const std::string& /*path*/, Sharing /*sharing*/) {}

FileHolder::~FileHolder() = default;

}  // namespace qrv::test
