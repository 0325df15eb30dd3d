// The process-wide diagnostic log: one dated line per entry in "log.txt" beside the library,
// written under the named mutex, at the level set in "QRV_vc80.ini", rotated when too large.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "log/log_levels.h"

namespace qrv {

class C_Logger {
  public:
    // The process-wide logger, made (and the ini file read) by the first call, for the library's
    // directory; first use is safe when threads race.
    static C_Logger* GetInstance();
    // The logger if it exists, without creating it.
    static C_Logger* PeekInstance();
    // Deletes the logger and clears its pointer (unload step).
    static void DeleteInstance();

    // A logger whose log and ini files lie in directory (empty, or ending with its separator).
    // Makes the process-wide C_Lock if none exists and reads the ini file. Without a directory
    // (the library's path was unusable) the logger has no files at all: it reads no ini file and
    // measures, rotates, writes and deletes nothing.
    explicit C_Logger(const std::optional<std::string>& directory);
    // Deletes the process-wide C_Lock, which closes the mutex handle.
    ~C_Logger();
    C_Logger(const C_Logger&) = delete;
    C_Logger& operator=(const C_Logger&) = delete;

    // Each operation holds the named mutex (without one, the process's own lock: see
    // LogMutexGuard), runs the rotation check and then appends its entry if the configured level
    // allows it. None fails or throws: an entry that cannot be written
    // is dropped.
    void LogMessage(const char* text, std::int32_t level);
    void LogFrame(const std::uint8_t* bytes, std::int32_t count);
    void LogSizeBuffer(std::int32_t size);
    void LogReturnValue(std::uint8_t code);
    void LogParameter(const char* name, const char* value);

  private:
    void ReadIniParameters(const std::string& iniPath);
    void RotateLogFiles();
    // One logging operation: lock, rotation check, and, when wanted, the entry whose text
    // appendText appends to the line.
    template <typename AppendText>
    void Log(bool wanted, LogLevel level, AppendText appendText) noexcept;
    template <typename AppendText>
    void AppendEntry(LogLevel level, AppendText appendText);
    bool TypedEntriesWanted() const { return log_level >= kInfoLevel; }

    std::string LogFilePath;  // empty when the logger has no files
    std::int32_t max_logfile_size = 0;
    std::int32_t max_nb_logfiles = 0;
    LogLevel log_level = 0;
};

}  // namespace qrv
