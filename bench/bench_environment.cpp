/*
 * Prepares a library copy in a temporary directory, with its ini file and, when asked for, a log
 * file written before the library is loaded, and makes sample calls through its exports.
 */
#include "bench_environment.h"

#include <fstream>

namespace qrv::bench {

namespace {

// max_logfile_size is in thousands of bytes: a million of them is far beyond what a run writes.
constexpr int kNoRotationSize = 1000000;
constexpr int kLogFilesKept = 2;

}  // namespace

// Eight lines of 56 bytes each, 448 in all, keep the file under the 1000 bytes of one
// max_logfile_size unit.
void WritePresentLogFile(const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    for (int line = 0; line < 8; ++line) {
        file << InfoLine("SizeBuffer : 44");
    }
}

InstalledLibrary::InstalledLibrary(const std::string& logLevel, LogFile logFile) {
    const std::string path =
        test::InstallLibraryCopy(directory_.Path(), test::IniText(logLevel, kLogFilesKept, kNoRotationSize));
    if (logFile == LogFile::Present) {
        WritePresentLogFile((directory_ / "log.txt").string());
    }
    // library_ is declared after directory_, so it is destroyed first, while the directory still
    // exists.
    library_ = std::make_unique<test::LoadedLibrary>(path);
}

QrvResultCode Call(const test::Exports& exports, const test::SampleCall& call) {
    static int reserved = 0;
    return call.FunctionIn(exports)(call.frame.data(), static_cast<std::int32_t>(call.frame.size()),
                                    &reserved, test::kSampleCalibration, test::kSampleVehicle,
                                    test::kSampleEcu);
}

std::string InfoLine(const std::string& text) {
    return "05/04/2017 09:03:07 - INFO_LOG_LEVEL - " + text + "\r\n";
}

}  // namespace qrv::bench
