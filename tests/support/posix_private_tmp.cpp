#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "private_tmp.h"

namespace qrv::test {

namespace {

std::string Failed(const char* what) {
    return std::string("no /tmp of the test's own (") + what + ": " + std::strerror(errno) + ")";
}

// Whether the test program itself lies in /tmp (a checkout there), which a /tmp of its own would
// hide from it: the library and the helper programs beside it would be gone.
bool BuildLiesInTmp() {
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    return std::string_view(program).starts_with("/tmp/");
}

}  // namespace

PrivateTmp::PrivateTmp() {
    if (BuildLiesInTmp()) {
        reason_ = "no /tmp of the test's own (the build lies in /tmp, which it would hide)";
    } else if (unshare(CLONE_NEWNS) != 0) {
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
