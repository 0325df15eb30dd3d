#include <windows.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "small_file_system.h"

namespace qrv::test {

namespace fs = std::filesystem;

namespace {

// What a small file system may hold at most; a larger one was not mounted for the tests.
constexpr std::uint64_t kLargestSmall = 64u << 20;

bool FreeAndTotal(const fs::path& path, std::uint64_t& free, std::uint64_t& total) {
    ULARGE_INTEGER available{};
    ULARGE_INTEGER size{};
    if (GetDiskFreeSpaceExW(path.wstring().c_str(), &available, &size, nullptr) == 0) {
        return false;
    }
    free = available.QuadPart;
    total = size.QuadPart;
    return true;
}

}  // namespace

// A Windows test process cannot mount a file system itself: the test run mounts one around it
// (tests/faults/small_file_system.sh) and names it in QRV_SMALL_FILE_SYSTEM; each test takes a
// directory of its own in it.
SmallFileSystem::SmallFileSystem(const fs::path& parent) : path_(parent) {
    const char* prepared = std::getenv("QRV_SMALL_FILE_SYSTEM");
    std::uint64_t free = 0;
    std::uint64_t total = 0;
    if (prepared == nullptr || prepared[0] == '\0') {
        reason_ = "no small file system was prepared for this test process (the win32 test run mounts one)";
    } else if (!FreeAndTotal(prepared, free, total) || total > kLargestSmall) {
        reason_ = "no small file system could be mounted for this test run";
    } else {
        path_ = fs::path(prepared) / parent.filename();
        std::error_code error;
        mounted_ = fs::create_directory(path_, error);
        reason_ = mounted_ ? "" : "the small file system cannot be written";
    }
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_) {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

bool SmallFileSystem::FillLeaving(std::uint64_t bytes) const {
    const HANDLE filler = CreateFileW((path_ / "filler").wstring().c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (filler == INVALID_HANDLE_VALUE) {
        return false;
    }
    const std::string block(64 * 1024, 'f');
    std::uint64_t size = 0;
    DWORD written = 0;
    while (WriteFile(filler, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) != 0 &&
           written > 0) {
        size += written;
    }
    constexpr std::uint64_t kPage = 4096;
    const std::uint64_t wanted = (bytes + kPage - 1) / kPage * kPage;
    std::uint64_t free = 0;
    std::uint64_t total = 0;
    bool cut = FreeAndTotal(path_, free, total);
    const std::uint64_t giveBack = wanted > free ? wanted - free : 0;
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size - giveBack);
    cut = cut && giveBack <= size && SetFilePointerEx(filler, end, nullptr, FILE_BEGIN) != 0 &&
          SetEndOfFile(filler) != 0;
    CloseHandle(filler);
    return cut && FreeAndTotal(path_, free, total) && free >= wanted && free < wanted + kPage;
}

}  // namespace qrv::test
