// The module location of a library loaded from a fresh directory, on the real platform.
#include <gtest/gtest.h>

#include <filesystem>

#include "module/module_location.h"
#include "platform/platform.h"
#include "test_paths.h"

namespace qrv {
namespace {

using ProbeFunction = int (*)(char*, unsigned, char*, unsigned);

TEST(ModuleLocation, ALibraryLoadedFromADirectoryReportsThatDirectoryAndItsFileName) {
    test::TempDirectory directory;
    const std::filesystem::path source =
        std::filesystem::path(test::ExecutableDirectory()) / QRV_MODULE_PROBE_FILE;
    const std::filesystem::path copy = directory / "QRV_probe_copy.lib";
    std::filesystem::copy_file(source, copy);

    platform::LibraryHandle library = platform::LoadDynamicLibrary(copy.string());
    ASSERT_NE(library, nullptr) << copy.string() << ": " << platform::LastLoadError();
    auto probe = reinterpret_cast<ProbeFunction>(platform::FindExport(library, "qrv_probe_location"));
    ASSERT_NE(probe, nullptr);

    char foundDirectory[1024] = {};
    char foundFile[1024] = {};
    ASSERT_EQ(probe(foundDirectory, sizeof foundDirectory, foundFile, sizeof foundFile), 1);
    platform::FreeDynamicLibrary(library);

    EXPECT_EQ(std::string(foundDirectory), directory.WithSeparator());
    EXPECT_EQ(std::string(foundFile), "QRV_probe_copy.lib");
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
