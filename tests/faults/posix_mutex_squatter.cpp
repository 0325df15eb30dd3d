/*
 * Has a helper process plant the lock file, then points XDG_RUNTIME_DIR at its directory only once
 * stat has confirmed the owner. A failed step leaves a reason in problem_ and the variable
 * unchanged.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "child_process.h"
#include "environment.h"
#include "mutex_squatter.h"

namespace qrv::test {

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

MutexSquatter::MutexSquatter(const std::filesystem::path& scratch) {
    namespace fs = std::filesystem;
    if (geteuid() != 0) {
        problem_ = "only a privileged user can act as another user and plant a lock file";
        return;
    }
    const fs::path runtime = scratch / "runtime";
    fs::create_directory(runtime);
    // Only effective user 0 gets this far, so the name ends in "-0.lock".
    lockFile_ = runtime / ("ConcurrentAccessMutex-" + std::to_string(geteuid()) + ".lock");
    // Open to the other user only while it plants the file; private afterwards, as a runtime
    // directory must be for the library to use it.
    fs::permissions(runtime, fs::perms::all, fs::perm_options::replace);
    ChildProcess planter(SiblingProgram("qrv_fault_helper"), {"plant", lockFile_.string()});
    const int status = planter.Started() ? planter.Wait() : -1;
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    struct stat planted {};
    // A zero exit status alone does not show who owns the file, so the owner is checked too.
    if (status != 0 || stat(lockFile_.c_str(), &planted) != 0 || planted.st_uid != kNobody) {
        problem_ = "the user nobody could not plant the lock file";
        return;
    }
    SetEnvironmentValue("XDG_RUNTIME_DIR", runtime.string());
}

MutexSquatter::~MutexSquatter() {
    SetEnvironmentValue("XDG_RUNTIME_DIR", "");
}

bool MutexSquatter::Untouched() const {
    struct stat planted {};
    // Deletion makes stat fail, replacement by root changes the owner, and anything written makes
    // the size nonzero.
    return stat(lockFile_.c_str(), &planted) == 0 && planted.st_uid == kNobody && planted.st_size == 0;
}

}  // namespace qrv::test
