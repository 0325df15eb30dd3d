// The version export: copies the version text made at load into the caller's buffer.
#include <cstdint>
#include <cstring>

#include "api/export_call.h"
#include "core/engine_log.h"
#include "log/c_logger.h"
#include "qrv/qrv.h"
#include "version/c_version_manager.h"

namespace qrv {

namespace {

constexpr std::int32_t kVersionSuccess = 1;
constexpr std::int32_t kVersionFailure = -1;

std::int32_t CopyVersion(char* buffer, std::uint32_t size) {
    C_Logger& logger = *C_Logger::GetInstance();
    logger.LogMessage("fnGetVersion", kInfoLevel);
    const char* text = C_VersionManager::GetInstance()->GetVersionText();
    if (text == nullptr) {
        logger.LogMessage("Version Error", kErrorLevel);
        return kVersionFailure;
    }
    const std::size_t length = std::strlen(text);
    // A null buffer has room for nothing, whatever size says.
    if (buffer == nullptr || length >= size) {
        logger.LogMessage("Buffer Size Version Error", kErrorLevel);
        return kVersionFailure;
    }
    std::memcpy(buffer, text, length + 1);
    logger.LogParameter("Version", buffer);
    return kVersionSuccess;
}

}  // namespace

}  // namespace qrv

extern "C" int32_t QRV_CALL fnGetVersion(char* buffer, uint32_t size) {
    const qrv::ExportCall call;
    if (!call.Admitted()) {
        return qrv::kVersionFailure;
    }
    try {
        return qrv::CopyVersion(buffer, size);
    } catch (...) {
        return qrv::kVersionFailure;
    }
}
