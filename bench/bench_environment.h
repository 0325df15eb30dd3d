// What the benchmarks of one run share: copies of the built library, each in a temporary
// directory of its own with its own ini file and loaded as a host loads it, and the valid sample
// calls of the three test exports.
#pragma once

#include <memory>
#include <string>

#include "library_copy.h"
#include "sample_calls.h"
#include "test_paths.h"

namespace qrv::bench {

// Whether a log file lies in the directory when the calls start. A present one holds less than
// 1000 bytes, so that no rotation check ever finds it due.
enum class LogFile { Absent, Present };

// Writes the content of a present log file at path.
void WritePresentLogFile(const std::string& path);

class InstalledLibrary {
  public:
    // A copy whose ini file sets logLevel; at the levels that write, the size limit is far above
    // what a run writes, so no call rotates.
    InstalledLibrary(const std::string& logLevel, LogFile logFile);

    bool Loaded() const { return library_->Complete(); }
    const std::string& Error() const { return library_->error(); }
    const test::Exports& Exports() const { return library_->exports(); }

  private:
    test::TempDirectory directory_;
    std::unique_ptr<test::LoadedLibrary> library_;
};

// One call of a sample call's export with its frame, "KR5M", "P12", "01".
QrvResultCode Call(const test::Exports& exports, const test::SampleCall& call);

// The line that the log writes for an entry text at INFO level (with a fixed time of the same
// length as any other).
std::string InfoLine(const std::string& text);

}  // namespace qrv::bench
