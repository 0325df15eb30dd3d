// The splitting rule of the library's path, with Windows and POSIX paths, on both builds, and the
// location that the library takes from the path that the platform gives: a directory only where
// the rule yields one, and otherwise none at all (never the host's current directory).
#include <gtest/gtest.h>

#include <string>

#include "module/module_location.h"
#include "module/module_path.h"

namespace qrv {
namespace {

// One row of the table: a path, the style it is read in and the two parts expected. Where both
// expected parts are empty, the split must give nothing at all for that path, not a part of it.
struct PathCase {
    const char* label;
    std::string path;
    platform::PathStyle style;
    std::string directory;
    std::string fileName;
};

class SplitModulePathTest : public ::testing::TestWithParam<PathCase> {};

// No name generator is passed for the rows, so GoogleTest numbers them; the label, which may hold
// spaces, appears only in failure messages.
TEST_P(SplitModulePathTest, GivesDirectoryAndFileName) {
    const PathCase& c = GetParam();
    const ModulePathParts parts = SplitModulePath(c.path, c.style);
    EXPECT_EQ(parts.directory, c.directory) << c.label;
    EXPECT_EQ(parts.fileName, c.fileName) << c.label;
}

constexpr auto kWindows = platform::PathStyle::Windows;
constexpr auto kPosix = platform::PathStyle::Posix;

// An accepted directory keeps its last separator, so directory and fileName joined give the path
// back: "C:\" and "QRV_vc80.dll" for the drive root. Relative paths give two empty parts in both
// styles. The last row has a drive letter but no slash, so in POSIX style it is no absolute path.
INSTANTIATE_TEST_SUITE_P(
    Paths, SplitModulePathTest,
    ::testing::Values(PathCase{"plugins", R"(C:\Tools\Plugins\QRV_vc80.dll)", kWindows,
                               R"(C:\Tools\Plugins\)", "QRV_vc80.dll"},
                      PathCase{"drive root", R"(C:\QRV_vc80.dll)", kWindows, R"(C:\)", "QRV_vc80.dll"},
                      PathCase{"network path", R"(\\server\share\QRV_vc80.dll)", kWindows, "", ""},
                      PathCase{"long-path prefix", R"(\\?\C:\Tools\QRV_vc80.dll)", kWindows, "", ""},
                      PathCase{"no backslash", "QRV_vc80.dll", kWindows, "", ""},
                      PathCase{"forward slashes only", "C:/Tools/QRV_vc80.dll", kWindows, "", ""},
                      PathCase{"relative with backslash", R"(Tools\QRV_vc80.dll)", kWindows, "", ""},
                      PathCase{"empty", "", kWindows, "", ""},
                      PathCase{"posix library", "/opt/qrv/lib/QRV_vc80.so", kPosix, "/opt/qrv/lib/",
                               "QRV_vc80.so"},
                      PathCase{"posix root", "/QRV_vc80.so", kPosix, "/", "QRV_vc80.so"},
                      PathCase{"posix relative", "lib/QRV_vc80.so", kPosix, "", ""},
                      PathCase{"posix bare name", "QRV_vc80.so", kPosix, "", ""},
                      PathCase{"posix empty", "", kPosix, "", ""},
                      PathCase{"windows path in posix style", R"(C:\QRV_vc80.dll)", kPosix, "", ""}));

struct LocationCase {
    const char* label;
    platform::ModulePath found;
    platform::PathStyle style;
    std::string directory;  // empty: no directory known, and so no files anywhere
    std::string fileName;
};

class LocationFromPath : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationFromPath, KnowsADirectoryOnlyWhereThePathYieldsOne) {
    const LocationCase& c = GetParam();
    const ModuleLocation location(c.found, c.style);
    EXPECT_EQ(location.GetDirectory(), c.directory);
    EXPECT_EQ(location.GetFileName(), c.fileName);
    EXPECT_EQ(location.IsPathUnusable(), c.directory.empty());
}

constexpr auto kFound = platform::ModulePathStatus::Found;

INSTANTIATE_TEST_SUITE_P(
    Paths, LocationFromPath,
    ::testing::Values(
        LocationCase{"Plugins",
                     {kFound, R"(C:\Tools\Plugins\QRV_vc80.dll)"},
                     kWindows,
                     R"(C:\Tools\Plugins\)",
                     "QRV_vc80.dll"},
        LocationCase{"DriveRoot", {kFound, R"(C:\QRV_vc80.dll)"}, kWindows, R"(C:\)", "QRV_vc80.dll"},
        LocationCase{"NetworkPath", {kFound, R"(\\server\share\QRV_vc80.dll)"}, kWindows, "", ""},
        LocationCase{
            "NetworkPathAsWineGivesIt", {kFound, R"(UNC\server\share\QRV_vc80.dll)"}, kWindows, "", ""},
        LocationCase{"LongPathPrefix", {kFound, R"(\\?\C:\Tools\QRV_vc80.dll)"}, kWindows, "", ""},
        LocationCase{"LongPathPrefixOfANetworkPath",
                     {kFound, R"(\\?\UNC\server\share\QRV_vc80.dll)"},
                     kWindows,
                     "",
                     ""},
        LocationCase{"NoBackslash", {kFound, "QRV_vc80.dll"}, kWindows, "", ""},
        LocationCase{"NotGiven", {platform::ModulePathStatus::NotFound, ""}, kWindows, "", ""},
        LocationCase{"DoesNotFit", {platform::ModulePathStatus::Unusable, ""}, kWindows, "", ""},
        LocationCase{
            "PosixLibrary", {kFound, "/opt/qrv/lib/QRV_vc80.so"}, kPosix, "/opt/qrv/lib/", "QRV_vc80.so"},
        LocationCase{"PosixRelative", {kFound, "lib/QRV_vc80.so"}, kPosix, "", ""},
        LocationCase{"PosixNotGiven", {platform::ModulePathStatus::NotFound, ""}, kPosix, "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// The directory takes 3 + 1000 + 1 = 1004 characters, which leaves 1023 - 1004 = 19 for the file
// name.
TEST(SplitModulePath, UsesAPathOfExactly1023CharactersWhole) {
    const std::string directory = std::string("C:\\") + std::string(1000, 'd') + "\\";
    const std::string fileName(1023 - directory.size(), 'f');
    const std::string path = directory + fileName;
    ASSERT_EQ(path.size(), 1023u);
    const ModulePathParts parts = SplitWindowsModulePath(path);
    EXPECT_EQ(parts.directory, directory);
    EXPECT_EQ(parts.fileName, fileName);
}

}  // namespace
}  // namespace qrv
