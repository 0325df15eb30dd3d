// Helper process of the fault tests.
//   qrv_fault_helper hold-mutex SIGNAL_FILE
//       takes the log's named mutex, creates SIGNAL_FILE and waits to be killed while holding it.
//   qrv_fault_helper hold-file FILE SHARING SIGNAL_FILE
//       holds FILE open for reading as another program would, sharing it with readers ("reading")
//       or with readers and writers ("reading-and-writing") but never with deletion, creates
//       SIGNAL_FILE and waits to be killed. Exit status 77 at once where an open file cannot keep
//       a file from being deleted or replaced (POSIX).
//   qrv_fault_helper plant FILE
//       gives up root, if it has it, and creates FILE as that other user: a file planted by
//       someone else. Exit status 0 when planted, 1 when not.
//   qrv_fault_helper read-only LIBRARY_DIRECTORY LIBRARY
//       gives up root, if it has it, so that the read-only directory stops it too; then calls every
//       export of LIBRARY. Exit status 0 when every call gave its normal result and no log file
//       appeared, 1 when not, 77 when the directory is still writable for this process.
//   qrv_fault_helper calls LIBRARY ROUNDS VERSION
//       loads LIBRARY (a path as a host names it, relative ones too) and calls every export ROUNDS
//       times. VERSION is the text fnGetVersion must give, or "none" when it must fail. Exit status
//       0 when every call gave its normal result; 1 when not (a call that hangs is never
//       answered: the test that started the helper ends it).
//   qrv_fault_helper tagged-calls LIBRARY TAG COUNT PAUSE_AT GO_FILE
//       loads LIBRARY and makes COUNT calls of the compression export, call n with the ECU text
//       "TAG-n", so that each call's entries can be told apart in the log; before call PAUSE_AT it
//       creates GO_FILE.paused and waits until GO_FILE exists (PAUSE_AT 0: before the first call).
//       Exit status 0 when every call gave 255 (no such configuration), 1 when not.
//   qrv_fault_helper limited-calls BYTES LIBRARY ROUNDS VERSION
//       as calls, with the process's file size limit set to BYTES first (ulimit -f). Exit status
//       77 where the platform has no such limit.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>

#include "library_copy.h"
#include "platform/platform.h"
#include "privileges.h"
#include "sample_calls.h"

namespace {

constexpr int kCannotExpress = 77;

int HoldMutex(const char* signalFile) {
    const qrv::platform::MutexHandle mutex = qrv::platform::CreateNamedMutex(L"ConcurrentAccessMutex");
    if (mutex == nullptr) {
        return 1;
    }
    qrv::platform::WaitNamedMutex(mutex);
    std::ofstream(signalFile) << "holding\n";
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

int HoldFile(const char* path, const std::string& sharing, const char* signalFile) {
    const qrv::test::FileHolder holder(
        path, sharing == "reading" ? qrv::test::Sharing::Reading : qrv::test::Sharing::ReadingAndWriting);
    if (!holder.Held()) {
        return kCannotExpress;
    }
    std::ofstream(signalFile) << "holding\n";
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

int PlantFile(const char* path) {
    qrv::test::GiveUpRoot();
    return std::ofstream(path) ? 0 : 1;
}

bool CanCreateFileIn(const std::filesystem::path& directory) {
    const std::filesystem::path probe = directory / "probe.tmp";
    const bool created = static_cast<bool>(std::ofstream(probe));
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return created;
}

int CallExportsInReadOnlyDirectory(const std::filesystem::path& directory, const char* libraryPath) {
    qrv::test::GiveUpRoot();
    if (CanCreateFileIn(directory)) {
        return kCannotExpress;
    }
    const qrv::test::LoadedLibrary library(libraryPath);
    if (!library.Complete()) {
        std::cerr << library.error() << "\n";
        return 1;
    }
    bool ok = true;
    int reserved = 0;
    for (const qrv::test::SampleCall& call : qrv::test::SampleCalls()) {
        ok = ok && (library.exports().*call.function)(
                       call.frame.data(), static_cast<std::int32_t>(call.frame.size()), &reserved,
                       qrv::test::kSampleCalibration, qrv::test::kSampleVehicle,
                       qrv::test::kSampleEcu) == call.code;
    }
    char version[16] = {};
    ok = ok && library.exports().version(version, sizeof version) == 1;
    std::error_code error;
    return ok && !std::filesystem::exists(directory / "log.txt", error) ? 0 : 1;
}

// A call that waits on something (a pipe in a log file's place) waits for good: the test that
// started the helper ends it after a bound that only a hang reaches, so no call is timed here.
template <typename Call>
bool Normal(const char* name, Call call) {
    const bool normal = call();
    if (!normal) {
        std::cerr << name << " did not give its normal result\n";
    }
    return normal;
}

int CallEveryExport(const char* libraryPath, int rounds, const std::string& expectedVersion) {
    const qrv::test::LoadedLibrary library(libraryPath);
    if (!library.Complete()) {
        std::cerr << library.error() << "\n";
        return 1;
    }
    bool ok = true;
    int reserved = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const qrv::test::SampleCall& call : qrv::test::SampleCalls()) {
            ok = Normal(call.exportName,
                        [&] {
                            return (library.exports().*call.function)(
                                       call.frame.data(), static_cast<std::int32_t>(call.frame.size()),
                                       &reserved, qrv::test::kSampleCalibration, qrv::test::kSampleVehicle,
                                       qrv::test::kSampleEcu) == call.code;
                        }) &&
                 ok;
        }
        ok = Normal("fnGetVersion",
                    [&] {
                        char version[16] = {};
                        const int result = library.exports().version(version, sizeof version);
                        return expectedVersion == "none" ? result == -1
                                                         : result == 1 && expectedVersion == version;
                    }) &&
             ok;
    }
    return ok ? 0 : 1;
}

void WaitForFile(const std::filesystem::path& file) {
    std::error_code error;
    while (!std::filesystem::exists(file, error)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int MakeTaggedCalls(const char* libraryPath, const std::string& tag, int count, int pauseAt,
                    const std::string& goFile) {
    const qrv::test::LoadedLibrary library(libraryPath);
    if (!library.Complete()) {
        std::cerr << library.error() << "\n";
        return 1;
    }
    const qrv::test::SampleCall& call = qrv::test::SampleCalls().front();
    int reserved = 0;
    bool ok = true;
    for (int n = 0; n < count; ++n) {
        if (n == pauseAt) {
            std::ofstream(goFile + ".paused") << "paused\n";
            WaitForFile(goFile);
        }
        const std::string ecu = tag + "-" + std::to_string(n);
        ok = (library.exports().*call.function)(
                 call.frame.data(), static_cast<std::int32_t>(call.frame.size()), &reserved,
                 qrv::test::kSampleCalibration, qrv::test::kSampleVehicle, ecu.c_str()) == 255 &&
             ok;
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "calls") == 0) {
        return CallEveryExport(argv[2], std::atoi(argv[3]), argv[4]);
    }
    if (argc == 7 && std::strcmp(argv[1], "tagged-calls") == 0) {
        return MakeTaggedCalls(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), argv[6]);
    }
    if (argc == 3 && std::strcmp(argv[1], "hold-mutex") == 0) {
        return HoldMutex(argv[2]);
    }
    if (argc == 6 && std::strcmp(argv[1], "limited-calls") == 0) {
        if (!qrv::test::LimitFileSize(std::strtoull(argv[2], nullptr, 10))) {
            return kCannotExpress;
        }
        return CallEveryExport(argv[3], std::atoi(argv[4]), argv[5]);
    }
    if (argc == 5 && std::strcmp(argv[1], "hold-file") == 0) {
        return HoldFile(argv[2], argv[3], argv[4]);
    }
    if (argc == 3 && std::strcmp(argv[1], "plant") == 0) {
        return PlantFile(argv[2]);
    }
    if (argc == 4 && std::strcmp(argv[1], "read-only") == 0) {
        return CallExportsInReadOnlyDirectory(argv[2], argv[3]);
    }
    std::cerr << "usage: qrv_fault_helper hold-mutex SIGNAL_FILE | hold-file FILE SHARING SIGNAL_FILE | plant FILE "
                 "| read-only DIRECTORY LIBRARY | calls LIBRARY ROUNDS VERSION | limited-calls BYTES LIBRARY ROUNDS "
                 "VERSION | tagged-calls LIBRARY TAG COUNT PAUSE_AT GO_FILE\n";
    return 2;
}
