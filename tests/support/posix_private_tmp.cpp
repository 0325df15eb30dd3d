#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "private_tmp.h"

namespace qrv::test {

namespace {

std::string Failed(const char* what) {
    return std::string("no /tmp of the test's own (") + what + ": " + std::strerror(errno) + ")";
}

}  // namespace

PrivateTmp::PrivateTmp() {
    if (unshare(CLONE_NEWNS) != 0) {
        reason_ = Failed("unshare");
    } else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        reason_ = Failed("private mounts");
    } else if (mount("qrv-tmp", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777,size=256m") != 0) {
        reason_ = Failed("tmpfs");
    } else {
        made_ = true;
    }
}

PrivateTmp::~PrivateTmp() {
    if (made_) {
        umount2("/tmp", MNT_DETACH);
    }
}

}  // namespace qrv::test
