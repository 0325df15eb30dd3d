// The version of files on disk and of loaded modules: the built library carries the project
// version, other files none.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "elf_image.h"
#include "host_platform/host_platform.h"
#include "module/module_location.h"
#include "platform/platform.h"
#include "test_paths.h"
#include "version/c_version_manager.h"
#include "version/read_file_version.h"

namespace qrv {
namespace {

// The two parts are joined without a separator, so the directory has to end with one.
std::string LibraryPath() {
    return test::ExecutableDirectory() + QRV_LIBRARY_FILE;
}

std::string ExecutablePath() {
    return platform::ModuleFilePath(nullptr).path;
}

// The stream is a temporary, closed at the end of the statement, so the content is on disk before
// a caller reads the file. Binary mode keeps Windows from changing newline bytes, which would
// damage the ELF images written through here.
void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Each word carries two 16-bit numbers, the high half first: 0x00640000 gives 100 and 0, and
// 0x0000000a gives 0 and 10.
struct DottedCase {
    std::uint32_t mostSignificant;
    std::uint32_t leastSignificant;
    const char* text;
};

class DottedFileVersionOf : public ::testing::TestWithParam<DottedCase> {};

TEST_P(DottedFileVersionOf, WritesTheFourNumbersInOrder) {
    EXPECT_EQ(DottedFileVersion(GetParam().mostSignificant, GetParam().leastSignificant), GetParam().text);
}

// The last case fills all the bits, which would show a half treated as signed or not cut to 16
// bits.
INSTANTIATE_TEST_SUITE_P(Words, DottedFileVersionOf,
                         ::testing::Values(DottedCase{0x00020002, 0x00000000, "2.2.0.0"},
                                           DottedCase{0x00010000, 0x00000001, "1.0.0.1"},
                                           DottedCase{0x0000000a, 0x00640000, "0.10.100.0"},
                                           DottedCase{0xffffffff, 0xffffffff, "65535.65535.65535.65535"}));

// The same version is asked for in three forms: the raw words, the dotted text and the text with
// "v" in front. The status is asserted first because the words mean something only when it is
// Found.
TEST(FileVersion, TheBuiltLibraryCarriesTheProjectVersion) {
    const platform::FileVersion version = platform::ReadFixedFileVersion(LibraryPath());
    ASSERT_EQ(version.status, platform::FileVersionStatus::Found) << LibraryPath();
    EXPECT_EQ(DottedFileVersion(version.mostSignificant, version.leastSignificant), QRV_EXPECTED_VERSION);
    EXPECT_EQ(ReadFileVersion(LibraryPath()), std::optional<std::string>(QRV_EXPECTED_VERSION));
    // The temporary manager lives until the end of the full expression, so the text can still be
    // compared here.
    EXPECT_STREQ(C_VersionManager(LibraryPath()).GetVersionText(), "v" QRV_EXPECTED_VERSION);
}

TEST(FileVersion, FilesWithoutVersionInformationHaveNone) {
    test::TempDirectory directory;
    WriteFile(directory / "QRV_vc80.txt", "no version here\n");
    // These are a real binary, a missing file, a directory, a text file and an empty path. All
    // must give "no version", which the three readers express as None, an empty optional and a
    // null pointer.
    const std::string paths[] = {
        ExecutablePath(),
        (directory / "missing.dll").string(),
        directory.Path().string(),
        (directory / "QRV_vc80.txt").string(),
        "",
    };
    for (const std::string& path : paths) {
        EXPECT_EQ(platform::ReadFixedFileVersion(path).status, platform::FileVersionStatus::None) << path;
        EXPECT_EQ(ReadFileVersion(path), std::nullopt) << path;
        EXPECT_EQ(C_VersionManager(path).GetVersionText(), nullptr) << path;
    }
}

TEST(FileVersion, ATruncatedCopyOfTheLibraryReportsNoVersion) {
    test::TempDirectory directory;
    const std::filesystem::path copy = directory / QRV_LIBRARY_FILE;
    std::filesystem::copy_file(LibraryPath(), copy);
    const std::uintmax_t size = std::filesystem::file_size(copy);
    for (const std::uintmax_t length : {std::uintmax_t{0}, std::uintmax_t{64}, size / 2}) {
        std::filesystem::resize_file(copy, length);
        EXPECT_NE(platform::ReadFixedFileVersion(copy.string()).status, platform::FileVersionStatus::Found)
            << length;
    }
}

#ifdef QRV_VERSION_IN_ELF_NOTE
// Files whose version note is made by the test: only where the version is carried in an ELF note.
TEST(FileVersion, ANoteOfTheWrongSizeGivesTheVersionTextVAlone) {
    test::TempDirectory directory;
    test::ElfImageOptions options;
    // One word instead of two: the note is there but cannot be read. That is kept apart from
    // having no note, so the text is present but empty and the manager adds its "v" to nothing.
    options.descriptionSize = 4;
    const test::ElfImage image = test::MakeElfImage(options);
    const std::filesystem::path path = directory / "broken.so";
    // The string is built from iterators, not from a C string, so the zero bytes of the image do
    // not end it early.
    WriteFile(path, std::string(image.bytes.begin(), image.bytes.end()));
    EXPECT_EQ(ReadFileVersion(path.string()), std::optional<std::string>(""));
    EXPECT_STREQ(C_VersionManager(path.string()).GetVersionText(), "v");
}

// One "v", four numbers of five digits and three dots: 1 + 20 + 3 = 24, without the terminator.
TEST(FileVersion, TheLargestVersionGivesATextOfTwentyFourCharacters) {
    test::TempDirectory directory;
    test::ElfImageOptions options;
    options.mostSignificant = 0xffffffff;
    options.leastSignificant = 0xffffffff;
    const test::ElfImage image = test::MakeElfImage(options);
    const std::filesystem::path path = directory / "largest.so";
    WriteFile(path, std::string(image.bytes.begin(), image.bytes.end()));
    // The text is copied into a string within this statement, as the manager that gave the pointer
    // is destroyed at its end.
    const std::string text = C_VersionManager(path.string()).GetVersionText();
    EXPECT_EQ(text, "v65535.65535.65535.65535");
    EXPECT_EQ(text.size(), 24u);
}
#endif

// The process-wide version manager reads the version of the library that the module location
// found.
TEST(VersionManager, ReadsTheLibraryFileOfTheModuleLocationOnce) {
    test::TempDirectory directory;
    const std::filesystem::path copy = directory / QRV_LIBRARY_FILE;
    std::filesystem::copy_file(LibraryPath(), copy);
    platform::LibraryHandle library = platform::LoadDynamicLibrary(copy.string());
    ASSERT_NE(library, nullptr) << platform::LastLoadError();

    // Both objects are shared by the whole process, so an instance left by an earlier test would
    // be used in place of the ones made here.
    ModuleLocation::DeleteInstance();
    C_VersionManager::DeleteInstance();
    // An address inside the library, that of one of its exports, leads to its module; the handle
    // from loading is kept for FindExport and for freeing.
    const platform::ModuleHandle module =
        platform::ModuleOfAddress(platform::FindExport(library, "fnGetVersion"));
    // The location is made before the manager, so that it already points at the loaded copy when
    // the manager asks for the library's file.
    ModuleLocation::GetInstance(module);
    C_VersionManager* manager = C_VersionManager::GetInstance(module);
    EXPECT_STREQ(manager->GetVersionText(), "v" QRV_EXPECTED_VERSION);
    // Once made, the instance is returned without an argument too. PeekInstance gives it without
    // making one, which is why it can show below that the deletion worked.
    EXPECT_EQ(C_VersionManager::GetInstance(), manager);
    EXPECT_EQ(C_VersionManager::PeekInstance(), manager);

    C_VersionManager::DeleteInstance();
    EXPECT_EQ(C_VersionManager::PeekInstance(), nullptr);
    ModuleLocation::DeleteInstance();
    // The library is freed before the directory goes out of scope, because Windows does not delete
    // the file of a loaded library.
    platform::FreeDynamicLibrary(library);
}

// The loaded library carries the version of its file, read from the module without loading
// anything (Windows: from its image).
TEST(ModuleVersion, TheLoadedLibraryCarriesTheVersionOfItsFile) {
    test::TempDirectory directory;
    const std::filesystem::path copy = directory / QRV_LIBRARY_FILE;
    std::filesystem::copy_file(LibraryPath(), copy);
    platform::LibraryHandle library = platform::LoadDynamicLibrary(copy.string());
    ASSERT_NE(library, nullptr) << platform::LastLoadError();
    const platform::FileVersion version = platform::ReadModuleFixedFileVersion(
        platform::ModuleOfAddress(platform::FindExport(library, "fnGetVersion")));
    ASSERT_EQ(version.status, platform::FileVersionStatus::Found);
    EXPECT_EQ(DottedFileVersion(version.mostSignificant, version.leastSignificant), QRV_EXPECTED_VERSION);
    // The words from the module are compared with those read from the file, so the two ways of
    // reading have to agree beyond the expected text.
    const platform::FileVersion ofFile = platform::ReadFixedFileVersion(copy.string());
    EXPECT_EQ(version.mostSignificant, ofFile.mostSignificant);
    EXPECT_EQ(version.leastSignificant, ofFile.leastSignificant);
    platform::FreeDynamicLibrary(library);
}

// The address of a function of this test leads to the test program's own module, which is loaded
// but carries no version.
TEST(ModuleVersion, AModuleWithoutVersionInformationHasNone) {
    EXPECT_EQ(platform::ReadModuleFixedFileVersion(
                  platform::ModuleOfAddress(reinterpret_cast<const void*>(&ExecutablePath)))
                  .status,
              platform::FileVersionStatus::None);
}

// The version is that of the library loaded: the file replaced on disk afterwards (renamed away and
// another file put at its path, as an update does) changes nothing that the version export reports.
TEST(ModuleVersion, AFileReplacedAfterTheLoadChangesNothingReported) {
    test::TempDirectory directory;
    const std::filesystem::path copy = directory / QRV_LIBRARY_FILE;
    std::filesystem::copy_file(LibraryPath(), copy);
    platform::LibraryHandle library = platform::LoadDynamicLibrary(copy.string());
    ASSERT_NE(library, nullptr) << platform::LastLoadError();
    // Renaming leaves the loaded file whole under another name. Writing over it in place would be
    // refused on Windows, and on Linux could change the bytes mapped into this process.
    std::filesystem::rename(copy, directory / "replaced.old");
    WriteFile(copy, "not a library\n");
    using Version = std::int32_t (*)(char*, std::uint32_t);
    // The pointer type has to match the exported function's signature, since the cast checks
    // nothing.
    const auto version = reinterpret_cast<Version>(platform::FindExport(library, "fnGetVersion"));
    ASSERT_NE(version, nullptr);
    // The second call shows that the answer stays the same when the export is asked again after
    // the replacement.
    for (int call = 0; call < 2; ++call) {
        // The buffer has room for 15 characters and the terminator, so an expected version of more
        // than 14 characters would need a larger one.
        char text[16] = {};
        EXPECT_EQ(version(text, sizeof text), 1);
        EXPECT_STREQ(text, "v" QRV_EXPECTED_VERSION);
    }
    platform::FreeDynamicLibrary(library);
}

// A module location that found no file leaves the version unknown: nothing else is read instead.
TEST(VersionManager, AnEmptyModuleLocationGivesNoVersionText) {
    ModuleLocation::DeleteInstance();
    C_VersionManager::DeleteInstance();
    // An address inside no module: its file is not found.
    const ModuleLocation* location = ModuleLocation::GetInstance(reinterpret_cast<const void*>(0x10));
    // Without an empty file name the next check would prove nothing, so the test stops here if the
    // address did lead to a file.
    ASSERT_TRUE(location->GetFileName().empty());
    EXPECT_EQ(C_VersionManager::GetInstance()->GetVersionText(), nullptr);
    C_VersionManager::DeleteInstance();
    ModuleLocation::DeleteInstance();
}

}  // namespace
}  // namespace qrv
