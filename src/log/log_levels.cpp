/*
 * Builds the ini-name lookup from kLogLevels, with a new map returned for each call.
 */
#include "log/log_levels.h"

namespace qrv {

std::map<std::string, LogLevel> MakeLevelByName() {
    std::map<std::string, LogLevel> levelByName;
    for (const LogLevelNames& names : kLogLevels) {
        levelByName.emplace(names.iniName, names.number);
    }
    return levelByName;
}

}  // namespace qrv
