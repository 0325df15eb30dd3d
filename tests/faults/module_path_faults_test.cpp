// Where the library lies decides where it logs. From a directory so deep that its path does not
// fit the room Windows gives a module path, from a network path or through a long-path prefix, from
// a directory whose name the ANSI code page cannot hold, and through a symbolic link, the library
// finds its own directory, or, when its path yields none, none at all: it never reads, writes or
// deletes in another directory instead, the host's current directory least of all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "fault_checks.h"
#include "library_copy.h"
#include "log_lines.h"
#include "module/module_path.h"
#include "platform/platform.h"
#include "sample_calls.h"
#include "special_files.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kEntriesOfOneRound = 3 * 7 + 2;
// The longest module path Windows is given room for.
constexpr std::size_t kWindowsModulePathRoom = 1023;

void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

bool EmptyDirectory(const fs::path& directory) {
    std::error_code error;
    return fs::directory_iterator(directory, error) == fs::directory_iterator();
}

// The current directory of this process (and of the helpers it starts) while the object lives.
class CurrentDirectory {
  public:
    explicit CurrentDirectory(const fs::path& directory) : previous_(fs::current_path()) {
        fs::current_path(directory);
    }
    ~CurrentDirectory() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  private:
    fs::path previous_;
};

// A directory inside root so deep that the library's path in it has exactly length characters.
fs::path DirectoryForAPathOf(const fs::path& root, std::size_t length) {
    constexpr std::size_t kComponent = 200;
    const std::size_t tail = 1 + LibraryFileName().size();  // the separator and the file name
    // What is left for the directories still to come, each with its separator.
    const auto left = [&](const fs::path& directory) { return length - SeamPath(directory).size() - tail; };
    fs::path directory = root;
    while (left(directory) > 1 + kComponent + 1) {
        directory /= std::string(kComponent, 'd');
    }
    directory /= std::string(left(directory) - 1, 'e');
    fs::create_directories(directory);
    return directory;
}

// ---- A module path that does or does not fit ------------------------------------------------

struct DepthCase {
    const char* label;
    std::size_t length;  // of the library's full path
};

void PrintTo(const DepthCase& row, std::ostream* out) {
    *out << row.label;
}

class LibraryPathOfLength : public ::testing::TestWithParam<DepthCase> {
  protected:
    TempDirectory root_;
    TempDirectory host_;  // the host's current directory
};

// The directories that a library whose path was cut would take for its own: the one above it, and
// the one that a cut after 1023 characters ends in.
std::vector<fs::path> WrongDirectories(const fs::path& directory, const std::string& libraryPath) {
    std::vector<fs::path> wrong{directory.parent_path()};
    if (libraryPath.size() > kWindowsModulePathRoom) {
        const std::string cut = libraryPath.substr(0, kWindowsModulePathRoom);
        const fs::path cutDirectory = PathOfUtf8(cut.substr(0, cut.find_last_of("/\\")));
        if (cutDirectory != directory && cutDirectory != wrong.front()) {
            wrong.push_back(cutDirectory);
        }
    }
    return wrong;
}

// The directories that a library with a cut path would take for its own hold an ini file that
// turns logging off and a log file that is due for deletion: such a library would delete it. The
// library's own directory holds an ini file that turns everything on, and earlier entries.
TEST_P(LibraryPathOfLength, LogsBesideItselfOrNowhere) {
    const fs::path directory = DirectoryForAPathOf(root_.Path(), GetParam().length);
    const std::string libraryPath = InstallLibraryCopy(directory, IniText("TRACE", 3, 1000));
    std::size_t count = 0;
    const std::string earlier = EarlierEntries(1500, count);
    const std::string wrongIni = IniText("UNDEFINED", 0, 0);
    const std::vector<fs::path> wrongDirectories = WrongDirectories(directory, libraryPath);
    for (const fs::path& wrong : wrongDirectories) {
        WriteFile(wrong / "log.txt", earlier);
        WriteFile(wrong / "QRV_vc80.ini", wrongIni);
    }
    WriteFile(directory / "log.txt", earlier);
    ASSERT_EQ(libraryPath.size(), GetParam().length);
    const bool fits = platform::NativePathStyle() == platform::PathStyle::Posix ||
                      GetParam().length <= kWindowsModulePathRoom;
    // The Windows ini functions do not read a file at a path this long (the defaults then apply).
    const bool iniReadable = platform::ReadIniString("LOGGER_PARAMETERS", "log_level", "",
                                                     SeamPath(directory / "QRV_vc80.ini").c_str()) == "TRACE";

    {
        const CurrentDirectory inHost(host_.Path());
        EXPECT_TRUE(CallsInHelperGiveTheirResults(libraryPath, 1, fits ? QRV_VERSION_TEXT : "none"));
    }
    for (const fs::path& wrong : wrongDirectories) {
        EXPECT_EQ(ReadWholeFile(wrong / "log.txt"), earlier)
            << "another directory was taken for the library's";
        EXPECT_EQ(ReadWholeFile(wrong / "QRV_vc80.ini"), wrongIni);
    }
    EXPECT_TRUE(EmptyDirectory(host_.Path())) << "the library wrote into the host's current directory";
    const std::string log = ReadWholeFile(directory / "log.txt");
    if (!fits) {
        EXPECT_EQ(log, earlier) << "a library without a directory measured, rotated or wrote a log file";
    } else if (iniReadable) {
        EXPECT_EQ(log.substr(0, earlier.size()), earlier);
        EXPECT_EQ(SplitEntries(log).lines.size(), count + kEntriesOfOneRound);
        EXPECT_EQ(SplitEntries(log).malformed, 0u);
    } else {
        EXPECT_FALSE(fs::exists(directory / "log.txt")) << "under the default limits the full log goes";
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LibraryPathOfLength,
                         ::testing::Values(DepthCase{"Of1023Characters", 1023},
                                           DepthCase{"Of1024Characters", 1024},
                                           DepthCase{"Of1082Characters", 1082},
                                           DepthCase{"Of4000Characters", 4000}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- A network path or a long-path prefix ---------------------------------------------------------

// The share that the Windows test run makes for these tests (tests/faults/unc_share.sh), as a path
// to load from and as the directory that it names; empty where there is none.
struct NetworkShare {
    std::string path;    // "\\qrvtest\qrv-win64"
    fs::path directory;  // the same directory, by its drive path
};

NetworkShare TheNetworkShare() {
    const char* path = std::getenv("QRV_UNC_SHARE");
    const char* directory = std::getenv("QRV_UNC_SHARE_DIRECTORY");
    if (path == nullptr || directory == nullptr || *path == '\0' || *directory == '\0') {
        return {};
    }
    return {path, PathOfUtf8(directory)};
}

enum class PathForm { NetworkPath, LongPathPrefixOfANetworkPath, LongPathPrefix };

struct PathFormCase {
    const char* label;
    PathForm form;
};

void PrintTo(const PathFormCase& row, std::ostream* out) {
    *out << row.label;
}

class LibraryLoadedThrough : public ::testing::TestWithParam<PathFormCase> {
  protected:
    TempDirectory host_;  // the host's current directory
};

// Whether a library loaded into this process names a directory of its own: what its location
// finds in the path that the platform gives for it.
bool NamesADirectory(const std::string& libraryPath) {
    const LoadedLibrary library(libraryPath);
    if (!library.Complete()) {
        ADD_FAILURE() << library.error();
        return false;
    }
    const platform::ModulePath found = platform::ModuleFilePath(
        platform::ModuleOfAddress(reinterpret_cast<const void*>(library.exports().version)));
    return !SplitModulePath(found.path, platform::NativePathStyle()).directory.empty();
}

// The host's current directory holds a log.txt of its own of several kB, well above what default
// settings would rotate: a library whose path yields no directory must not take it for its own
// (the log, the ini file and the rotation that would delete it), nor make any file there or
// anywhere else. Under Wine a network path is the share that the test run makes; a long-path
// prefix of a drive path gives Wine's module path without it, and the library logs beside itself.
TEST_P(LibraryLoadedThrough, AMarkedPathLeavesTheHostsDirectoryAlone) {
    const NetworkShare share = TheNetworkShare();
    if (share.path.empty()) {
        GTEST_SKIP() << "no network share to load from (the Windows test run makes one under Wine)";
    }
    const std::string name = GetParam().label;
    const fs::path directory = share.directory / name;
    fs::remove_all(directory);
    fs::create_directory(directory);
    InstallLibraryCopy(directory, IniText("TRACE", 3, 1000));
    std::string libraryPath;
    switch (GetParam().form) {
        case PathForm::NetworkPath:
            libraryPath = share.path + "\\" + name + "\\" + LibraryFileName();
            break;
        case PathForm::LongPathPrefixOfANetworkPath:
            libraryPath = "\\\\?\\UNC\\" + share.path.substr(2) + "\\" + name + "\\" + LibraryFileName();
            break;
        case PathForm::LongPathPrefix:
            libraryPath = "\\\\?\\" + SeamPath(directory / LibraryFileName());
            break;
    }
    std::size_t count = 0;
    const std::string hostsLog = EarlierEntries(5000, count);
    WriteFile(host_ / "log.txt", hostsLog);
    const bool ownDirectory = NamesADirectory(libraryPath);

    {
        const CurrentDirectory inHost(host_.Path());
        EXPECT_TRUE(CallsInHelperGiveTheirResults(libraryPath, 2, ownDirectory ? QRV_VERSION_TEXT : "none"));
    }
    EXPECT_EQ(ReadWholeFile(host_ / "log.txt"), hostsLog) << "the host's log.txt was changed or deleted";
    std::vector<std::string> hostFiles;
    for (const fs::directory_entry& entry : fs::directory_iterator(host_.Path())) {
        hostFiles.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(hostFiles, std::vector<std::string>{"log.txt"})
        << "the library made a file in the host's directory";
    if (ownDirectory) {
        EXPECT_EQ(SplitEntries(ReadWholeFile(directory / "log.txt")).lines.size(), 2 * kEntriesOfOneRound);
    } else {
        EXPECT_FALSE(fs::exists(directory / "log.txt")) << "a library without a directory wrote a log";
    }
    fs::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(Forms, LibraryLoadedThrough,
                         ::testing::Values(PathFormCase{"NetworkPath", PathForm::NetworkPath},
                                           PathFormCase{"LongPathPrefixOfANetworkPath",
                                                        PathForm::LongPathPrefixOfANetworkPath},
                                           PathFormCase{"LongPathPrefix", PathForm::LongPathPrefix}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- A directory name of any characters ---------------------------------------------------------

struct NameCase {
    const char* label;
    const char* directory;  // UTF-8
};

void PrintTo(const NameCase& row, std::ostream* out) {
    *out << row.label;
}

class LibraryInDirectoryNamed : public ::testing::TestWithParam<NameCase> {
  protected:
    TempDirectory root_;
};

TEST_P(LibraryInDirectoryNamed, LogsThereObeysItsIniAndKnowsItsVersion) {
    const fs::path directory = root_ / GetParam().directory;
    fs::create_directory(directory);
    const LoadedLibrary library(InstallLibraryCopy(directory, IniText("TRACE", 3, 1000)));
    ASSERT_TRUE(library.Complete()) << library.error();

    int reserved = 0;
    for (const SampleCall& call : SampleCalls()) {
        EXPECT_EQ((library.exports().*call.function)(call.frame.data(),
                                                     static_cast<std::int32_t>(call.frame.size()), &reserved,
                                                     kSampleCalibration, kSampleVehicle, kSampleEcu),
                  call.code)
            << call.exportName;
    }
    char version[16] = {};
    EXPECT_EQ(library.exports().version(version, sizeof version), 1);
    EXPECT_EQ(std::string(version), QRV_VERSION_TEXT);
    const LogEntries log = SplitEntries(ReadWholeFile(directory / "log.txt"));
    EXPECT_EQ(log.lines.size(), kEntriesOfOneRound);
    EXPECT_EQ(log.malformed, 0u);
}

INSTANTIATE_TEST_SUITE_P(Names, LibraryInDirectoryNamed,
                         ::testing::Values(NameCase{"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC"},
                                           NameCase{"JapaneseAndAccented",
                                                    "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF caf\xC3\xA9"},
                                           NameCase{"Accented", "caf\xC3\xA9"}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- A library reached through a symbolic link ---------------------------------------------------

struct LinkedLibraryCase {
    const char* label;
    bool relative;  // the host names the link relative to its current directory
};

void PrintTo(const LinkedLibraryCase& row, std::ostream* out) {
    *out << row.label;
}

class LibraryThroughALink : public ::testing::TestWithParam<LinkedLibraryCase> {
  protected:
    TempDirectory root_;
};

// The library file lies in "real", with an ini that turns logging off; "plugins" holds a link to
// it and an ini that turns everything on. However the host names the link, the library lies
// beside it.
TEST_P(LibraryThroughALink, LogsBesideThePathTheHostNamed) {
    const fs::path real = root_ / "real";
    const fs::path plugins = root_ / "plugins";
    fs::create_directory(real);
    fs::create_directory(plugins);
    InstallLibraryCopy(real, IniText("UNDEFINED", 3, 1000));
    WriteFile(plugins / "QRV_vc80.ini", IniText("TRACE", 3, 1000));
    if (!MakeSymbolicLink(real / LibraryFileName(), plugins / LibraryFileName())) {
        GTEST_SKIP() << "this platform or user cannot make symbolic links";
    }
    const std::string named =
        GetParam().relative ? "plugins/" + LibraryFileName() : SeamPath(plugins / LibraryFileName());

    {
        const CurrentDirectory inRoot(root_.Path());
        EXPECT_TRUE(CallsInHelperGiveTheirResults(named, 1, QRV_VERSION_TEXT));
    }
    EXPECT_EQ(SplitEntries(ReadWholeFile(plugins / "log.txt")).lines.size(), kEntriesOfOneRound);
    EXPECT_FALSE(fs::exists(real / "log.txt")) << "the library logged beside the link's target";
}

INSTANTIATE_TEST_SUITE_P(Names, LibraryThroughALink,
                         ::testing::Values(LinkedLibraryCase{"ByAbsolutePath", false},
                                           LinkedLibraryCase{"ByRelativePath", true}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qrv::test
