#include "log/log_levels.h"

namespace qrv {

const char* GetLevelName(LogLevel level) {
    for (const LogLevelNames& names : kLogLevels) {
        if (names.number == level) {
            return names.entryName;
        }
    }
    return kLogLevels[0].entryName;
}

std::map<std::string, LogLevel> MakeLevelByName() {
    std::map<std::string, LogLevel> levelByName;
    for (const LogLevelNames& names : kLogLevels) {
        levelByName.emplace(names.iniName, names.number);
    }
    return levelByName;
}

}  // namespace qrv
