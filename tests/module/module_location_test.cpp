// The module location of a library loaded from a fresh directory, on the real platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host_platform/host_platform.h"
#include "module/module_location.h"
#include "platform/platform.h"
#include "special_files.h"
#include "test_paths.h"

namespace qrv {
namespace {

using ProbeFunction = int (*)(char*, unsigned, char*, unsigned);

constexpr unsigned kProbeBufferSize = 8192;

struct ProbeResult {
    int status = 0;  // what the probe returned: 1 found, -1 path unusable, 0 not loaded
    std::string directory;
    std::string fileName;
};

// Copies the probe library to copy and loads it by the path the host names (named, relative to
// the current directory or absolute), then asks it where it lies.
ProbeResult ProbeCopiedTo(const std::filesystem::path& copy, const std::string& named) {
    const std::filesystem::path source =
        std::filesystem::path(test::ExecutableDirectory()) / QRV_MODULE_PROBE_FILE;
    std::filesystem::copy_file(source, copy);
    ProbeResult result;
    platform::LibraryHandle library = platform::LoadDynamicLibrary(named);
    EXPECT_NE(library, nullptr) << named << ": " << platform::LastLoadError();
    if (library == nullptr) {
        return result;
    }
    auto probe = reinterpret_cast<ProbeFunction>(platform::FindExport(library, "qrv_probe_location"));
    EXPECT_NE(probe, nullptr);
    if (probe != nullptr) {
        std::string directory(kProbeBufferSize, '\0');
        std::string fileName(kProbeBufferSize, '\0');
        result.status = probe(directory.data(), kProbeBufferSize, fileName.data(), kProbeBufferSize);
        result.directory = directory.c_str();
        result.fileName = fileName.c_str();
    }
    platform::FreeDynamicLibrary(library);
    return result;
}

ProbeResult ProbeCopiedTo(const std::filesystem::path& copy) {
    return ProbeCopiedTo(copy, test::SeamPath(copy));
}

std::string WithSeparator(const std::filesystem::path& directory) {
    return test::SeamPath(directory) + static_cast<char>(std::filesystem::path::preferred_separator);
}

TEST(ModuleLocation, ALibraryLoadedFromADirectoryReportsThatDirectoryAndItsFileName) {
    test::TempDirectory directory;
    const ProbeResult found = ProbeCopiedTo(directory / "QRV_probe_copy.lib");
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(found.directory, directory.WithSeparator());
    EXPECT_EQ(found.fileName, "QRV_probe_copy.lib");
}

// Directory names that the ANSI code page of Windows can or cannot hold: the location is the
// directory's own text (UTF-8 on Windows).
TEST(ModuleLocation, ADirectoryOfAnyNameIsFound) {
    test::TempDirectory root;
    for (const char* name : {"\xE6\x97\xA5\xE6\x9C\xAC", "caf\xC3\xA9"}) {
        const std::filesystem::path directory = root / name;
        std::filesystem::create_directory(directory);
        const ProbeResult found = ProbeCopiedTo(directory / "QRV_probe_copy.lib");
        EXPECT_EQ(found.status, 1) << name;
        EXPECT_EQ(found.directory, WithSeparator(directory)) << name;
        EXPECT_EQ(found.fileName, "QRV_probe_copy.lib") << name;
    }
}

// A directory so deep that the library's path has length characters.
std::filesystem::path DeepCopyPath(const std::filesystem::path& root, std::size_t length) {
    const std::string fileName = "QRV_probe_copy.lib";
    std::filesystem::path directory = root;
    while (length - test::SeamPath(directory).size() - 1 - fileName.size() > 202) {
        directory /= std::string(200, 'd');
    }
    directory /= std::string(length - test::SeamPath(directory).size() - 2 - fileName.size(), 'e');
    std::filesystem::create_directories(directory);
    return directory / fileName;
}

// Windows gives a module path room for 1023 characters: such a path is used whole, a longer one
// not at all. POSIX paths are used whatever their length.
TEST(ModuleLocation, APathThatDoesNotFitIsNoPath) {
    test::TempDirectory root;
    const bool windows = platform::NativePathStyle() == platform::PathStyle::Windows;
    for (const std::size_t length :
         {std::size_t{1023}, std::size_t{1024}, std::size_t{1100}, std::size_t{4000}}) {
        test::TempDirectory place;
        const std::filesystem::path copy = DeepCopyPath(place.Path(), length);
        ASSERT_EQ(test::SeamPath(copy).size(), length);
        const ProbeResult found = ProbeCopiedTo(copy);
        if (windows && length > 1023) {
            EXPECT_EQ(found.status, -1) << length;
        } else {
            EXPECT_EQ(found.status, 1) << length;
            EXPECT_EQ(found.directory, WithSeparator(copy.parent_path())) << length;
        }
    }
}

// The current directory of the process while the object lives.
class InDirectory {
  public:
    explicit InDirectory(const std::filesystem::path& directory)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~InDirectory() { std::filesystem::current_path(previous_); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

  private:
    std::filesystem::path previous_;
};

// The library file lies in "real"; the host names a link to it in "plugins", by an absolute or a
// relative path: either way the library lies beside the link.
TEST(ModuleLocation, ALibraryReachedThroughALinkLiesBesideTheLink) {
    for (const bool relative : {false, true}) {
        test::TempDirectory root;
        std::filesystem::create_directory(root / "real");
        std::filesystem::create_directory(root / "plugins");
        const std::filesystem::path link = root / "plugins" / "QRV_probe_copy.lib";
        if (!test::MakeSymbolicLink(root / "real" / "QRV_probe_copy.lib", link)) {
            GTEST_SKIP() << "this platform or user cannot make symbolic links";
        }
        const InDirectory inRoot(root.Path());
        const ProbeResult found =
            ProbeCopiedTo(root / "real" / "QRV_probe_copy.lib",
                          relative ? "./plugins/QRV_probe_copy.lib" : test::SeamPath(link));
        EXPECT_EQ(found.status, 1);
        EXPECT_EQ(found.directory, WithSeparator(root / "plugins")) << (relative ? "relative" : "absolute");
        EXPECT_EQ(found.fileName, "QRV_probe_copy.lib");
    }
}

TEST(ModuleLocation, TheExecutableItselfIsFoundWithANullHandle) {
    const ModuleLocation location(nullptr);
    EXPECT_EQ(location.GetDirectory(), test::ExecutableDirectory());
    EXPECT_FALSE(location.GetFileName().empty());
}

TEST(ModuleLocation, GetInstanceMakesOneInstanceUntilDeleted) {
    ModuleLocation::DeleteInstance();
    EXPECT_EQ(ModuleLocation::PeekInstance(), nullptr);
    ModuleLocation* first = ModuleLocation::GetInstance(nullptr);
    EXPECT_EQ(ModuleLocation::GetInstance(reinterpret_cast<const void*>(&ModuleLocation::DeleteInstance)),
              first);
    ModuleLocation::DeleteInstance();
    EXPECT_EQ(ModuleLocation::PeekInstance(), nullptr);
}

}  // namespace
}  // namespace qrv
