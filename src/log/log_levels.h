// The log levels: their numbers, the names that select them in the ini file and the names
// written into entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "support/log_level_numbers.h"

namespace qrv {

struct LogLevelNames {
    LogLevel number;
    const char* iniName;    // selects the level in the ini file
    const char* entryName;  // written into an entry
};

inline constexpr LogLevelNames kLogLevels[] = {
    {0, "UNDEFINED", "UNDEFINED_LOG_LEVEL"},   {1, "FATAL", "FATAL_LOG_LEVEL"},
    {kErrorLevel, "ERROR", "ERROR_LOG_LEVEL"}, {3, "WARN", "WARN_LOG_LEVEL"},
    {kInfoLevel, "INFO", "INFO_LOG_LEVEL"},    {5, "DEBUG", "DEBUG_LOG_LEVEL"},
    {6, "TRACE", "TRACE_LOG_LEVEL"},
};

// The name written into an entry of that level; "UNDEFINED_LOG_LEVEL" for any number but 1 to 6.
constexpr const char* GetLevelName(LogLevel level) {
    for (const LogLevelNames& names : kLogLevels) {
        if (names.number == level) {
            return names.entryName;
        }
    }
    return kLogLevels[0].entryName;
}

// The level that an ini name selects: one of the seven names, compared exactly (upper case);
// nothing for any other text.
constexpr std::optional<LogLevel> LevelOfIniName(std::string_view name) {
    for (const LogLevelNames& names : kLogLevels) {
        if (std::string_view(names.iniName) == name) {
            return names.number;
        }
    }
    return std::nullopt;
}

static_assert(LevelOfIniName("INFO") == kInfoLevel && LevelOfIniName("ERROR") == kErrorLevel);
static_assert(!LevelOfIniName("info").has_value() && !LevelOfIniName("").has_value());

}  // namespace qrv
