// The fixed names of the diagnostic log: its files, the ini settings and the mutex. Plain
// constant arrays, so they exist before the library's load step and after its unload step.
#pragma once

namespace qrv {

inline constexpr char kIniFileName[] = "QRV_vc80.ini";
inline constexpr char kIniSection[] = "LOGGER_PARAMETERS";
inline constexpr char kLogLevelKey[] = "log_level";
inline constexpr char kMaxLogFilesKey[] = "max_nb_logfiles";
inline constexpr char kMaxLogFileSizeKey[] = "max_logfile_size";
inline constexpr char kLogFileName[] = "log.txt";
inline constexpr wchar_t kLogMutexName[] = L"ConcurrentAccessMutex";

}  // namespace qrv
