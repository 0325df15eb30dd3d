// The test exports: trace the call, check the arguments, run the test on the stack, trace
// and return its code. Nothing thrown inside a call leaves it: the call then gives no verdict.
#include <algorithm>
#include <array>
#include <cstdint>

#include "api/engine_log_adapter.h"
#include "api/export_call.h"
#include "api/export_texts.h"
#include "core/c_qrv.h"
#include "engine_tests/engine_tests.h"
#include "log/c_logger.h"
#include "qrv/qrv.h"

namespace qrv {

namespace {

// What sets the exports apart, besides their test class.
struct TestExport {
    const char* name;
    const char* parameterError;
    std::int32_t parameterErrorLevel;
};

constexpr TestExport kCompressionExport = {kCompressionExportTexts.name,
                                           kCompressionExportTexts.parameterError, kErrorLevel};
constexpr TestExport kHighPressureExport = {kHighPressureExportTexts.name,
                                            kHighPressureExportTexts.parameterError, kInfoLevel};
constexpr TestExport kRunUpExport = {kRunUpExportTexts.name, kRunUpExportTexts.parameterError, kErrorLevel};
// One export per engine test, each defined below.
constexpr std::array kTestExports = {kCompressionExport, kHighPressureExport, kRunUpExport};
static_assert(kTestExports.size() == EngineTests::kCount, "every engine test has its export, and only those");

// Traces the call. The frame entry lists at most frameSize bytes: a caller's size above it never
// makes the log read past the frame that the test would use.
void TraceCall(C_Logger& logger, const TestExport& which, std::int32_t frameSize, const unsigned char* frame,
               std::int32_t size, const char* RefCalibration, const char* Vehicule, const char* ECU) {
    logger.LogMessage(which.name, kInfoLevel);
    logger.LogFrame(frame, std::min(size, frameSize));
    logger.LogSizeBuffer(size);
    logger.LogParameter("RefCalibration", RefCalibration);
    logger.LogParameter("Vehicule", Vehicule);
    logger.LogParameter("ECU", ECU);
}

template <typename Test>
ResultCode RunTestExport(const TestExport& which, const unsigned char* frame, std::int32_t size,
                         void* Reserved, const char* RefCalibration, const char* Vehicule,
                         const char* ECU) noexcept {
    const ExportCall call;
    if (!call.Admitted()) {
        return kNoVerdict;
    }
    try {
        constexpr auto frameSize = static_cast<std::int32_t>(Test::kFrameSize);
        C_Logger& logger = *C_Logger::GetInstance();
        TraceCall(logger, which, frameSize, frame, size, RefCalibration, Vehicule, ECU);
        if (size != frameSize || frame == nullptr || Reserved == nullptr || RefCalibration == nullptr ||
            Vehicule == nullptr || ECU == nullptr) {
            logger.LogMessage(which.parameterError, which.parameterErrorLevel);
            return kNoVerdict;
        }
        LoggerEngineLog log;
        Test test(log);
        const ResultCode code = test.RunTest(frame, frameSize, Reserved, RefCalibration, Vehicule, ECU);
        logger.LogReturnValue(code);
        return code;
    } catch (...) {
        return kNoVerdict;
    }
}

}  // namespace

}  // namespace qrv

extern "C" {

QrvResultCode QRV_CALL fnGetCodeForQRVCompTestII(const unsigned char* frame, int32_t size, void* Reserved,
                                                 const char* RefCalibration, const char* Vehicule,
                                                 const char* ECU) {
    return qrv::RunTestExport<qrv::C_QRVCompTestII>(qrv::kCompressionExport, frame, size, Reserved,
                                                    RefCalibration, Vehicule, ECU);
}

QrvResultCode QRV_CALL fnGetCodeForQRVHighPressureTest(const unsigned char* frame, int32_t size,
                                                       void* Reserved, const char* RefCalibration,
                                                       const char* Vehicule, const char* ECU) {
    return qrv::RunTestExport<qrv::C_QRVHighPressureTest>(qrv::kHighPressureExport, frame, size, Reserved,
                                                          RefCalibration, Vehicule, ECU);
}

QrvResultCode QRV_CALL fnGetCodeForQRVRunUpTest(const unsigned char* frame, int32_t size, void* Reserved,
                                                const char* RefCalibration, const char* Vehicule,
                                                const char* ECU) {
    return qrv::RunTestExport<qrv::C_QRVRunUpTest>(qrv::kRunUpExport, frame, size, Reserved, RefCalibration,
                                                   Vehicule, ECU);
}

}  // extern "C"
