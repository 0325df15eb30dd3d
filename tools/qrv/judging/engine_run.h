// One run of an engine test object over a frame, as explain and the report's charts need it: the
// object keeps every decoded value, derived quantity and verdict, and the run adds the code, what
// the object logged and the limits of the configuration, read back with the engine's own lookup.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/c_qrv.h"
#include "core/engine_log.h"
#include "engine_tests/limit_lookup.h"
#include "judging/engine_kind.h"
#include "judging/frame_input.h"
#include "judging/meanings.h"

namespace qrv::tool {

// The outcome of one run of an engine test object.
struct EngineRun {
    Code code = kNoVerdictCode;
    bool decoded = false;               // the frame had the test's size
    bool limitsFound = false;           // the configuration has the test's limits
    std::vector<double> limits;         // in the order of the test's kLimitParameters, when found
    std::vector<std::string> messages;  // what the test logged, "ERROR: text"
};

// Keeps what an engine test object logs, to show it in the report.
class RecordingEngineLog final : public EngineLog {
  public:
    void Message(const char* text, std::int32_t level) override;
    const std::vector<std::string>& Messages() const { return messages_; }

  private:
    std::vector<std::string> messages_;
};

// Runs test, a fresh object made with log, over the frame, and reads back the limits of the
// configuration as the test's CheckLimits looks them up.
EngineRun RunEngine(C_QRV& test, const RecordingEngineLog& log, TestKind kind,
                    std::span<const LimitParameter> parameters, const Frame& frame,
                    const Configuration& configuration);

// A fresh object of the engine test class Test, run once over the frame: the object, for its
// values and verdicts, and the outcome of its run.
template <class Test>
struct EngineCall {
    EngineCall(TestKind kind, const Frame& frame, const Configuration& configuration)
        : run(RunEngine(test, log, kind, Test::kLimitParameters, frame, configuration)) {}

    RecordingEngineLog log;
    Test test{log};
    EngineRun run;  // made last, from the two above
};

}  // namespace qrv::tool
