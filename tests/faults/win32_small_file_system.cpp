#include "small_file_system.h"

namespace qrv::test {

// A test process cannot mount a file system of its own on Windows; the nearly full disk of the
// Windows build is played by the seam's free-space limit instead (the log tests).
SmallFileSystem::SmallFileSystem(const std::filesystem::path& parent)
    : path_(parent), reason_("a Windows test process cannot mount a small file system of its own") {}

SmallFileSystem::~SmallFileSystem() = default;

bool SmallFileSystem::FillLeaving(std::uint64_t /*bytes*/) const {
    return false;
}

}  // namespace qrv::test
