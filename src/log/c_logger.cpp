/*
 * Turns each logging call into one line appended to the log file. The public logging methods hand
 * Log a condition, a level and a lambda that writes the entry's text; Log takes the mutex, rotates
 * the files and lets AppendEntry build and write the line. The lambdas capture bare pointers,
 * which suffices because they run before the call returns. Path, rotation limits and level are set
 * during construction and only read later, so the condition can be evaluated before the mutex is
 * taken.
 */
#include "log/c_logger.h"

#include <type_traits>

#include "log/c_lock.h"
#include "log/log_entry.h"
#include "log/log_file_names.h"
#include "log/log_line.h"
#include "log/log_names.h"
#include "log/log_rotation.h"
#include "module/module_location.h"
#include "platform/platform.h"
#include "support/process_singleton.h"

namespace qrv {

namespace {

QRV_CONSTINIT ProcessSingleton<C_Logger> g_logger;
// With no destructor to run at process exit, the logger lives until DeleteInstance is called.
static_assert(std::is_trivially_destructible_v<decltype(g_logger)>);

}  // namespace

C_Logger* C_Logger::GetInstance() {
    return g_logger.Get([] {
        const ModuleLocation* location = ModuleLocation::GetInstance();
        return new C_Logger(
            location->IsPathUnusable() ? std::nullopt : std::optional<std::string>(location->GetDirectory()));
    });
}

C_Logger* C_Logger::PeekInstance() {
    return g_logger.Peek();
}

void C_Logger::DeleteInstance() {
    g_logger.Delete();
}

C_Logger::C_Logger(const std::optional<std::string>& directory) {
    C_Lock::GetInstance();
    if (directory.has_value()) {
        LogFilePath = LogFilePathIn(*directory);
        ReadIniParameters(IniFilePathIn(*directory));
    }
}

C_Logger::~C_Logger() {
    // LogMutexGuard keeps a copy of the handle closed here, so no entry may be in progress when
    // the logger is deleted.
    C_Lock::DeleteInstance();
}

void C_Logger::ReadIniParameters(const std::string& iniPath) {
    const std::string levelName = platform::ReadIniString(kIniSection, kLogLevelKey, "", iniPath.c_str());
    max_nb_logfiles = platform::ReadIniInt(kIniSection, kMaxLogFilesKey, 0, iniPath.c_str());
    max_logfile_size = platform::ReadIniInt(kIniSection, kMaxLogFileSizeKey, 0, iniPath.c_str());
    // A level name that is not recognized gives 0, under which LogMessage still writes messages of
    // level 0 or lower.
    log_level = LevelOfIniName(levelName).value_or(0);
}

void C_Logger::RotateLogFiles() {
    if (!LogFilePath.empty()) {
        qrv::RotateLogFiles(LogFilePath, max_nb_logfiles, max_logfile_size);
    }
}

template <typename AppendText>
void C_Logger::Log(bool wanted, LogLevel level, AppendText appendText) noexcept {
    try {
        // Declared inside the try block, so an exception from rotation or appending releases the
        // mutex before the handler swallows it.
        const LogMutexGuard guard(*C_Lock::GetInstance());
        RotateLogFiles();
        if (wanted && !LogFilePath.empty()) {
            AppendEntry(level, appendText);
        }
    } catch (...) {
        // Logging never fails a call: an entry that cannot be made is dropped.
    }
}

template <typename AppendText>
void C_Logger::AppendEntry(LogLevel level, AppendText appendText) {
    // The whole line is made in one buffer and written with one write.
    LogLine line;
    // The clock is read with the mutex held, so lines are stamped in the order they are written.
    AppendEntryStart(line, platform::CurrentLocalTime(), GetLevelName(level));
    appendText(line);
    line.Append(kEntryLineEnd);
    platform::AppendToFile(LogFilePath, line.View());
}

void C_Logger::LogMessage(const char* text, std::int32_t level) {
    // Messages are the library's own fixed texts and are written as they are.
    Log(text != nullptr && level <= log_level, level, [text](LogLine& line) { line.Append(text); });
}

void C_Logger::LogFrame(const std::uint8_t* bytes, std::int32_t count) {
    Log(bytes != nullptr && TypedEntriesWanted(), kInfoLevel,
        [bytes, count](LogLine& line) { AppendFrameText(line, bytes, count); });
}

void C_Logger::LogSizeBuffer(std::int32_t size) {
    Log(TypedEntriesWanted(), kInfoLevel, [size](LogLine& line) { AppendSizeBufferText(line, size); });
}

void C_Logger::LogReturnValue(std::uint8_t code) {
    Log(TypedEntriesWanted(), kInfoLevel, [code](LogLine& line) { AppendReturnValueText(line, code); });
}

void C_Logger::LogParameter(const char* name, const char* value) {
    Log(name != nullptr && value != nullptr && TypedEntriesWanted(), kInfoLevel,
        [name, value](LogLine& line) { AppendParameterText(line, name, value); });
}

}  // namespace qrv
