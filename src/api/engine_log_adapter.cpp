/*
 * Fetches the C_Logger singleton anew for each message, storing no pointer.
 */
#include "api/engine_log_adapter.h"

#include "log/c_logger.h"

namespace qrv {

void LoggerEngineLog::Message(const char* text, std::int32_t level) {
    C_Logger::GetInstance()->LogMessage(text, level);
}

}  // namespace qrv
