/*
 * Converts between paths and the UTF-8 or native texts the tests pass around, finds the
 * executable's directory through the platform layer, and manages temporary directories.
 * TempDirectory creates its directory on construction and deletes the tree on destruction.
 */
#include "test_paths.h"

#include <atomic>
#include <chrono>
#include <random>
#include <system_error>

#include "module/module_path.h"
#include "platform/platform.h"

namespace qrv::test {

std::string ExecutableDirectory() {
    return SplitModulePath(platform::ModuleFilePath(nullptr).path, platform::NativePathStyle()).directory;
}

std::string SeamPath(const std::filesystem::path& path) {
    // u8string() is a std::string before C++20 and a std::u8string since.
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path PathOfUtf8(std::string_view utf8) {
#if defined(__cpp_char8_t)
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return std::filesystem::u8path(utf8.begin(), utf8.end());
#endif
}

namespace {

std::string UniqueName() {
    static std::atomic<unsigned> counter{0};
    std::random_device device;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // The counter separates names within one process; the random number and the clock make a clash
    // between processes unlikely.
    return "qrv-test-" + std::to_string(device()) + "-" + std::to_string(now % 1000000007) + "-" +
           std::to_string(counter++);
}

}  // namespace

TempDirectory::TempDirectory() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do {
        path_ = base / UniqueName();
    } while (!std::filesystem::create_directory(path_));
    // canonical needs an existing path, so it follows the creation. It also resolves symbolic
    // links in the temporary path.
    path_ = std::filesystem::canonical(path_).make_preferred();
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDirectory::WithSeparator() const {
    // The separator is a wchar_t on Windows, hence the cast.
    return SeamPath(path_) + static_cast<char>(std::filesystem::path::preferred_separator);
}

}  // namespace qrv::test
