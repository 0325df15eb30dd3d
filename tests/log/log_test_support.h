// Shared pieces of the log tests: a fixed time for entries and a log directory with its ini file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "log/c_logger.h"
#include "platform/platform.h"
#include "platform_test_hooks.h"
#include "test_paths.h"

namespace qrv::test {

// 05/04/2017 09:03:07, the time of every entry while a FixedLocalTime lives.
inline constexpr char kFixedStamp[] = "05/04/2017 09:03:07 - ";

// Entries take the given time (05/04/2017 09:03:07 unless told) while the object lives.
class FixedLocalTime {
  public:
    FixedLocalTime();
    explicit FixedLocalTime(const platform::LocalTime& time);
    ~FixedLocalTime();
    FixedLocalTime(const FixedLocalTime&) = delete;
    FixedLocalTime& operator=(const FixedLocalTime&) = delete;
};

// The seam's files get at most bytes more bytes while the object lives, as on a nearly full disk
// (a negative value: the file system's own room).
class FreeSpace {
  public:
    explicit FreeSpace(std::int64_t bytes) { SetFreeSpaceForTesting(bytes); }
    ~FreeSpace() { SetFreeSpaceForTesting(-1); }
    FreeSpace(const FreeSpace&) = delete;
    FreeSpace& operator=(const FreeSpace&) = delete;
};

// A fresh directory for a logger, with "QRV_vc80.ini" written when asked.
class LogDirectory {
  public:
    // Writes "QRV_vc80.ini" with the three settings.
    void WriteIni(const std::string& logLevel, int maxNbLogfiles, int maxLogfileSize) const;
    // A logger for this directory (which reads the ini file now).
    std::unique_ptr<C_Logger> MakeLogger() const;
    // The directory as the library reports it: ending with the separator.
    std::string WithSeparator() const { return directory_.WithSeparator(); }
    // The path of a file in the directory, as a text of the seam.
    std::string PathOf(const std::string& name) const { return SeamPath(directory_ / name); }
    const std::filesystem::path& Path() const { return directory_.Path(); }
    // The bytes of the file, empty when it does not exist.
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    void Write(const std::string& name, const std::string& content) const;

  private:
    TempDirectory directory_;
};

}  // namespace qrv::test
