/*
 * Runs a test object once over a frame and collects its code, limits and logged messages.
 */
#include "judging/engine_run.h"

namespace qrv::tool {

namespace {

std::string LevelName(std::int32_t level) {
    if (level == kErrorLevel) {
        return "ERROR";
    }
    if (level == kInfoLevel) {
        return "INFO";
    }
    return "level " + std::to_string(level);
}

}  // namespace

// A null text is recorded as an empty one, since appending a null pointer to a string is
// undefined.
void RecordingEngineLog::Message(const char* text, std::int32_t level) {
    messages_.push_back(LevelName(level) + ": " + (text != nullptr ? text : ""));
}

EngineRun RunEngine(C_QRV& test, const RecordingEngineLog& log, TestKind kind,
                    std::span<const LimitParameter> parameters, const Frame& frame,
                    const Configuration& configuration) {
    EngineRun run;
    int reserved = 0;
    const char* const calibration = configuration.calibration.c_str();
    const char* const vehicle = configuration.vehicle.c_str();
    const char* const ecu = configuration.ecu.c_str();
    run.code = test.RunTest(frame.data(), static_cast<std::int32_t>(frame.size()), &reserved, calibration,
                            vehicle, ecu);
    // Judged by size alone, whatever code the test returned.
    run.decoded = frame.size() == static_cast<std::size_t>(FrameSize(kind));
    // The lookup writes into this storage, so it needs its full size first. It keeps that size
    // when the lookup fails, so check limitsFound rather than whether limits is empty.
    run.limits.resize(parameters.size());
    run.limitsFound = LookUpLimits(test, calibration, vehicle, ecu, parameters, run.limits);
    // Copied last, so that messages logged during the lookup are included too.
    run.messages = log.Messages();
    return run;
}

}  // namespace qrv::tool
