#include <grp.h>
#include <sys/prctl.h>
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

// An open file does not keep a POSIX file from being deleted or replaced: never held.
FileHolder::FileHolder(const std::string& /*path*/, Sharing /*sharing*/) {}

FileHolder::~FileHolder() = default;

}  // namespace qrv::test
