// The test exports: trace the call, check the arguments, run the test on the stack, trace
// and return its code. Nothing thrown inside a call leaves it: the call then gives no verdict.
#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "api/engine_log_adapter.h"
#include "api/export_call.h"
#include "core/c_qrv.h"
#include "engine_tests/engine_tests.h"
#include "log/c_logger.h"
#include "qrv/qrv.h"

namespace qrv {

namespace {

// Traces the call. The frame entry lists at most frameSize bytes: a caller's size above it never
// makes the log read past the frame that the test would use.
void TraceCall(C_Logger& logger, const ExportDescription& which, std::int32_t frameSize,
               const unsigned char* frame, std::int32_t size, const char* RefCalibration,
               const char* Vehicule, const char* ECU) {
    logger.LogMessage(which.name.data(), kInfoLevel);
    logger.LogFrame(frame, std::min(size, frameSize));
    logger.LogSizeBuffer(size);
    logger.LogParameter("RefCalibration", RefCalibration);
    logger.LogParameter("Vehicule", Vehicule);
    logger.LogParameter("ECU", ECU);
}

// The export of Test, as its description gives it.
template <typename Test>
ResultCode RunTestExport(const unsigned char* frame, std::int32_t size, void* Reserved,
                         const char* RefCalibration, const char* Vehicule, const char* ECU) noexcept {
    // A copy, whose texts are the description's literals: the library holds no description.
    constexpr ExportDescription which = Test::kDescription.exportFunction;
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
            logger.LogMessage(which.parameterError.data(), which.parameterErrorLevel);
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

// One export per line of the engine's list, declared by the public header with the type that hosts
// call it by.
#define QRV_DEFINE_TEST_EXPORT(Class, Export, Ordinal)                                                 \
    static_assert(std::is_same_v<decltype(&::Export), QrvTestFunction>,                                \
                  "the public header declares " #Export " as a test export (include/qrv/qrv.h)");      \
    extern "C" QrvResultCode QRV_CALL Export(const unsigned char* frame, int32_t size, void* Reserved, \
                                             const char* RefCalibration, const char* Vehicule,         \
                                             const char* ECU) {                                        \
        return qrv::RunTestExport<qrv::Class>(frame, size, Reserved, RefCalibration, Vehicule, ECU);   \
    }
QRV_ENGINE_TESTS(QRV_DEFINE_TEST_EXPORT)
