// What the explain reports share: running an engine test object while recording its messages,
// reading its limits back with the engine's own lookup, and the formatting of numbers, limits
// and charts.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart.h"
#include "core/c_qrv.h"
#include "core/configurations.h"
#include "core/engine_log.h"
#include "engine_tests/engine_tests.h"
#include "frame_input.h"
#include "meanings.h"
#include "test_kind.h"

namespace qrv::tool {

// Width of the bars, in characters between their brackets.
constexpr int kBarWidth = 40;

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

// "-10.0000"; decimals after the point.
std::string Fixed(double value, int decimals);
// The shortest text that reads back as the same double, such as 266.66666666666663.
std::string Exact(double value);
// Pads text on the left (right-aligns it) to width characters.
std::string RightAligned(std::string_view text, std::size_t width);
std::string LeftAligned(std::string_view text, std::size_t width);

// The report's head: the test, the configuration and the frame size.
void WriteHeading(TestKind kind, const Configuration& configuration, const Frame& frame, std::ostream& out);
// "Limits of KR5M P12 01: name = value, ..." or why there are none.
void WriteLimits(std::span<const LimitParameter> parameters, const EngineRun& run,
                 const Configuration& configuration, std::ostream& out);
// What the test logged, and the code it computed.
void WriteEnding(TestKind kind, const EngineRun& run, const Configuration& configuration, std::ostream& out);

}  // namespace qrv::tool

namespace qrv::tool {

// The report of each test; each returns the code the engine computed.
Code ExplainCompression(const Frame& frame, const Configuration& configuration, std::ostream& out);
Code ExplainHighPressure(const Frame& frame, const Configuration& configuration, std::ostream& out);
Code ExplainRunUp(const Frame& frame, const Configuration& configuration, std::ostream& out);

}  // namespace qrv::tool
