#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <system_error>

#include "child_process.h"
#include "environment.h"
#include "mutex_squatter.h"
#include "private_tmp.h"

namespace qrv::test {

namespace {

constexpr uid_t kNobody = 65534;

std::filesystem::path LockFileIn(const std::filesystem::path& directory) {
    return directory / ("ConcurrentAccessMutex-" + std::to_string(geteuid()) + ".lock");
}

bool PlantedByNobody(const std::filesystem::path& file) {
    struct stat planted {};
    return stat(file.c_str(), &planted) == 0 && planted.st_uid == kNobody && planted.st_size == 0;
}

// The user nobody plants the lock file in directory, which is open to it only meanwhile.
bool Plant(const std::filesystem::path& directory, std::filesystem::perms permissionsAfter) {
    namespace fs = std::filesystem;
    fs::permissions(directory, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
    ChildProcess planter(SiblingProgram("qrv_fault_helper"), {"plant", LockFileIn(directory).string()});
    const int status = planter.Started() ? planter.Wait() : -1;
    fs::permissions(directory, permissionsAfter, fs::perm_options::replace);
    return status == 0 && PlantedByNobody(LockFileIn(directory));
}

}  // namespace

// The private /tmp of the squatter.
struct MutexSquatter::Places {
    PrivateTmp tmp;
};

MutexSquatter::MutexSquatter() {
    namespace fs = std::filesystem;
    if (geteuid() != 0) {
        problem_ = "only a privileged user can act as another user and plant a lock file";
        return;
    }
    // The lock file of /tmp is the one that every process of the user uses: it is planted in a
    // /tmp of the test's own, so that no other process's mutex is squatted.
    places_ = std::make_unique<Places>();
    if (!places_->tmp.Made()) {
        problem_ = places_->tmp.Reason();
        return;
    }
    const fs::path runtime = "/tmp/runtime";
    fs::create_directory(runtime);
    // Private once planted, as a runtime directory must be for the library to use it.
    if (!Plant("/tmp", fs::perms::all | fs::perms::sticky_bit) || !Plant(runtime, fs::perms::owner_all)) {
        problem_ = "the user nobody could not plant the lock files";
        return;
    }
    lockFiles_ = {LockFileIn("/tmp"), LockFileIn(runtime)};
    SetEnvironmentValue("XDG_RUNTIME_DIR", runtime.string());
}

MutexSquatter::~MutexSquatter() {
    SetEnvironmentValue("XDG_RUNTIME_DIR", "");
}

bool MutexSquatter::Untouched() const {
    bool untouched = !lockFiles_.empty();
    for (const std::filesystem::path& file : lockFiles_) {
        untouched = untouched && PlantedByNobody(file);
    }
    return untouched;
}

}  // namespace qrv::test
