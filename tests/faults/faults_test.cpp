// Faults of the surroundings that the library must survive: a process killed while it holds the
// log's mutex, a read-only library directory, log and ini files that are not what they should be,
// a log copy that cannot be deleted, the library's directory removed while it is loaded. In every
// case each export returns its normal result and the host process goes on unharmed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "child_process.h"
#include "fault_checks.h"
#include "library_copy.h"
#include "log_lines.h"
#include "privileges.h"
#include "sample_calls.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Names in directory, sorted, to show that nothing appeared or vanished.
std::vector<std::string> Listing(const fs::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Faults : public ::testing::Test {
  protected:
    // Installs the library with iniText; the test arranges its fault before Load().
    void Install(const std::string& iniText) {
        libraryPath_ = InstallLibraryCopy(directory_.Path(), iniText);
    }

    void Load() {
        library_ = std::make_unique<LoadedLibrary>(libraryPath_);
        ASSERT_TRUE(library_->Complete()) << library_->error();
    }

    // Every export once, each with its normal result.
    void ExpectNormalResults() const {
        int reserved = 0;
        for (const SampleCall& call : SampleCalls()) {
            EXPECT_EQ(call.FunctionIn(library_->exports())(
                          call.frame.data(), static_cast<std::int32_t>(call.frame.size()), &reserved,
                          kSampleCalibration, kSampleVehicle, kSampleEcu),
                      call.code)
                << call.exportName;
        }
        char version[16] = {};
        EXPECT_EQ(library_->exports().version(version, sizeof version), 1);
        EXPECT_EQ(std::string(version), QRV_VERSION_TEXT);
    }

    LogEntries Log(const std::string& name = "log.txt") const {
        return SplitEntries(ReadWholeFile(directory_ / name));
    }

    TempDirectory directory_;
    std::string libraryPath_;
    std::unique_ptr<LoadedLibrary> library_;
};

const std::string kTraceEverything = IniText("TRACE", 10, 1000);

// ---- The named mutex ----------------------------------------------------------------------------

TEST_F(Faults, ProcessKilledWhileHoldingTheLogMutexBlocksNoOne) {
    Install(kTraceEverything);
    const fs::path signal = directory_ / "holding";
    ChildProcess holder(SiblingProgram("qrv_fault_helper"), {"hold-mutex", signal.string()});
    ASSERT_TRUE(holder.Started());
    for (int i = 0; i < 6000 && !fs::exists(signal); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(signal)) << "the helper never took the mutex";

    // A second process starts calling while the mutex is held, and so waits for it.
    ChildProcess waiter(SiblingProgram("qrv_stress_worker"), {libraryPath_, "2", "1"});
    ASSERT_TRUE(waiter.Started());
    holder.Kill();

    EXPECT_EQ(waiter.Wait(), 0);
    Load();
    ExpectNormalResults();
    const LogEntries log = Log();
    EXPECT_EQ(log.malformed, 0u);
    EXPECT_EQ(log.lines.size(), 3 * kEntriesOfOneRound);
}

// ---- The library's directory --------------------------------------------------------------------

TEST_F(Faults, ReadOnlyDirectoryDropsEveryEntry) {
    Install(kTraceEverything);
    fs::permissions(directory_.Path(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ChildProcess caller(SiblingProgram("qrv_fault_helper"),
                        {"read-only", directory_.Path().string(), libraryPath_});
    ASSERT_TRUE(caller.Started());
    const int status = caller.Wait();
    fs::permissions(directory_.Path(), fs::perms::owner_write, fs::perm_options::add);
    if (status == 77) {
        GTEST_SKIP() << "a read-only directory does not stop this process (root under Wine, or root that "
                        "cannot give up its rights)";
    }
    EXPECT_EQ(status, 0) << "a call gave a wrong result, or a log file appeared";
}

TEST_F(Faults, DirectoryRemovedBetweenCallsIsNotRecreated) {
    const fs::path inner = directory_ / "plugins";
    fs::create_directory(inner);
    libraryPath_ = InstallLibraryCopy(inner, kTraceEverything);
    Load();
    ExpectNormalResults();
    ASSERT_EQ(SplitEntries(ReadWholeFile(inner / "log.txt")).lines.size(), kEntriesOfOneRound);

    // Everything goes, and the directory with it; Windows keeps the file of a loaded library, and
    // so its directory.
    std::error_code ignored;
    fs::remove_all(inner, ignored);
    for (const std::string& name : Listing(inner)) {
        fs::remove(inner / name, ignored);
    }
    const bool directoryRemoved = !fs::exists(inner);

    ExpectNormalResults();
    if (directoryRemoved) {
        EXPECT_FALSE(fs::exists(inner)) << "the library must not make its directory again";
    } else {
        EXPECT_EQ(SplitEntries(ReadWholeFile(inner / "log.txt")).lines.size(), kEntriesOfOneRound)
            << "the log starts anew in the directory that remained";
    }
}

// ---- The log files ------------------------------------------------------------------------------

TEST_F(Faults, LogFileThatIsADirectoryStaysAsItIs) {
    Install(kTraceEverything);
    fs::create_directory(directory_ / "log.txt");
    const std::vector<std::string> before = Listing(directory_.Path());
    Load();

    ExpectNormalResults();
    EXPECT_TRUE(fs::is_directory(directory_ / "log.txt"));
    EXPECT_EQ(Listing(directory_.Path()), before);
}

// log.txt is due for rotation at every call (a limit of 0 and entries of more than 1000 bytes in
// a round), and log2.txt is a directory with a file in it, so no copy can replace or delete it.
// log.txt cannot move up, so it must stay with everything it holds.
TEST_F(Faults, LogCopyThatCannotBeDeletedLeavesLoggingWorking) {
    Install(IniText("TRACE", 3, 0));
    fs::create_directory(directory_ / "log2.txt");
    WriteFile(directory_ / "log2.txt" / "kept", "kept");
    std::size_t earlierCount = 0;
    const std::string earlier = EarlierEntries(1500, earlierCount);
    WriteFile(directory_ / "log.txt", earlier);
    Load();

    for (int round = 0; round < 3; ++round) {
        ExpectNormalResults();
    }
    EXPECT_TRUE(fs::is_directory(directory_ / "log2.txt"));
    EXPECT_EQ(ReadWholeFile(directory_ / "log2.txt" / "kept"), "kept");
    EXPECT_FALSE(fs::exists(directory_ / "log3.txt")) << "a failed copy must not leave a file behind";
    EXPECT_EQ(ReadWholeFile(directory_ / "log.txt").substr(0, earlier.size()), earlier)
        << "log.txt was deleted although its copy did not complete";
    const LogEntries log = Log();
    EXPECT_EQ(log.lines.size(), earlierCount + 3 * kEntriesOfOneRound);
    EXPECT_EQ(log.malformed, 0u);
}

// Windows: log2.txt held open by another program, so it can be neither deleted nor replaced, and
// log.txt, which cannot move up, stays with everything it holds.
TEST_F(Faults, LogCopyHeldOpenByAnotherProgramLeavesLoggingWorking) {
    Install(IniText("TRACE", 3, 0));
    WriteFile(directory_ / "log2.txt", "held");
    std::size_t earlierCount = 0;
    const std::string earlier = EarlierEntries(1500, earlierCount);
    WriteFile(directory_ / "log.txt", earlier);
    const FileHolder holder((directory_ / "log2.txt").string());
    if (!holder.Held()) {
        GTEST_SKIP() << "an open file does not keep a POSIX file from being deleted or replaced";
    }
    Load();

    for (int round = 0; round < 3; ++round) {
        ExpectNormalResults();
    }
    EXPECT_EQ(ReadWholeFile(directory_ / "log2.txt"), "held");
    EXPECT_EQ(ReadWholeFile(directory_ / "log.txt").substr(0, earlier.size()), earlier)
        << "log.txt was deleted although its copy did not complete";
    const LogEntries log = Log();
    EXPECT_EQ(log.lines.size(), earlierCount + 3 * kEntriesOfOneRound);
    EXPECT_EQ(log.malformed, 0u);
}

// ---- The ini file -------------------------------------------------------------------------------

std::string BinaryGarbage(std::size_t size) {
    std::mt19937 random(20171005);
    std::string garbage(size, '\0');
    for (char& c : garbage) {
        c = static_cast<char>(random() & 0xff);
    }
    garbage[0] = 'G';  // not a byte-order mark, so the reader takes it as text
    return garbage;
}

// Four megabytes of other sections, then the logger's section.
std::string SeveralMegabytes() {
    std::string text;
    for (int line = 0; text.size() < (4u << 20); ++line) {
        if (line % 1000 == 0) {
            text += "[FILLER_" + std::to_string(line / 1000) + "]\r\n";
        }
        text += "key_" + std::to_string(line) + "=" + std::string(60, 'v') + "\r\n";
    }
    return text + kTraceEverything;
}

struct IniCase {
    const char* label;
    enum class Kind { Directory, File } kind;
    std::string content;
    std::size_t entries;  // written by one round of calls
};

class IniFaults : public Faults, public ::testing::WithParamInterface<IniCase> {};

TEST_P(IniFaults, GiveTheirLevelAndNormalResults) {
    Install("");
    if (GetParam().kind == IniCase::Kind::Directory) {
        fs::create_directory(directory_ / "QRV_vc80.ini");
    } else {
        WriteFile(directory_ / "QRV_vc80.ini", GetParam().content);
    }
    Load();

    ExpectNormalResults();
    const LogEntries log = Log();
    EXPECT_EQ(log.lines.size(), GetParam().entries);
    EXPECT_EQ(log.malformed, 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, IniFaults,
                         ::testing::Values(IniCase{"Directory", IniCase::Kind::Directory, "", 0},
                                           IniCase{"Empty", IniCase::Kind::File, "", 0},
                                           IniCase{"BinaryGarbage", IniCase::Kind::File,
                                                   BinaryGarbage(64 << 10), 0},
                                           IniCase{"SeveralMegabytes", IniCase::Kind::File,
                                                   SeveralMegabytes(), kEntriesOfOneRound}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qrv::test
