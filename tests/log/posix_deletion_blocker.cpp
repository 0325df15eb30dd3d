#include <filesystem>
#include <fstream>
#include <system_error>

#include "deletion_blocker.h"

namespace qrv::test {

namespace fs = std::filesystem;

DeletionBlocker::DeletionBlocker(const fs::path& directory, const std::string&) : directory_(directory) {
    fs::permissions(directory_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // A privileged user writes into a read-only directory all the same: then nothing is blocked.
    const fs::path probe = directory_ / "probe";
    active_ = !std::ofstream(probe).is_open();
    std::error_code ignored;
    fs::remove(probe, ignored);
}

DeletionBlocker::~DeletionBlocker() {
    std::error_code ignored;
    fs::permissions(directory_, fs::perms::owner_write, fs::perm_options::add, ignored);
}

}  // namespace qrv::test
