// The built library installed as a host installs it: copied into a directory of its own with its
// ini file, loaded, its four functions resolved, unloaded, and its log file read back.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "library_copy.h"
#include "test_paths.h"

namespace qrv::test {

class LibraryCopy {
  public:
    // Copies the library into a fresh directory, with an ini file of that log level ("INFO",
    // "ERROR", ...); an empty level writes no ini file.
    explicit LibraryCopy(const std::string& logLevel);
    ~LibraryCopy();
    LibraryCopy(const LibraryCopy&) = delete;
    LibraryCopy& operator=(const LibraryCopy&) = delete;

    void WriteIni(const std::string& logLevel) const;

    // Loads the library and resolves its exports by name; false (and a test failure) when either fails.
    bool Load();
    void Unload();
    bool IsLoaded() const { return library_ != nullptr; }
    const Exports& ByName() const;
    // The exports resolved by their ordinals 1 to 4 (all null where ordinals do not exist).
    Exports ByOrdinal() const;

    std::filesystem::path LibraryFile() const { return directory_ / LibraryFileName(); }
    std::filesystem::path LogFile() const { return directory_ / "log.txt"; }
    bool LogExists() const { return std::filesystem::exists(LogFile()); }
    // The lines of the log file, each with its time masked (see masked_log_lines.h).
    std::vector<std::string> LogLines() const;

  private:
    TempDirectory directory_;
    std::unique_ptr<LoadedLibrary> library_;
};

}  // namespace qrv::test
