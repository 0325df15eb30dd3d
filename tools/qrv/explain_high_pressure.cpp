// The high-pressure report: the seven values, each with its limits, a bar against them and its
// verdict, then the state byte.
#include <array>

#include "engine_tests/high_pressure.h"
#include "explain_report.h"

namespace qrv::tool {

namespace {

using Test = C_QRVHighPressureTest;

// One line of the value table. For an Up value, window.min is empty; for a Down value, both ends
// must be set, because LimitsText dereferences them without a check.
struct ValueRow {
    std::string_view name;
    double value;
    std::uint8_t verdict;
    Window window;
    bool down;  // a Down value, judged against a window; an Up value has an upper limit only
};

// The Up values have no lower limit, so the "below" verdicts are not among the cases here and
// would give the unknown text.
std::string_view UpVerdictText(std::uint8_t verdict) {
    switch (verdict) {
        case Test::kWithinLimits:
            return "within";
        case Test::kAboveMax:
            return "ABOVE its limit";
        case Test::kAtSpecialValue:
            return "AT the special value 5000";
        default:
            break;
    }
    return "unknown verdict";
}

// Kept apart from UpVerdictText because a Down value can also miss its window at the lower end,
// and the special value is no case here.
std::string_view DownVerdictText(std::uint8_t verdict) {
    switch (verdict) {
        case Test::kWithinLimits:
            return "within";
        case Test::kAboveMax:
            return "ABOVE its window";
        case Test::kBelowMin:
            return "BELOW its window";
        case Test::kAtFloor:
            return "BELOW its window, at most 10";
        default:
            break;
    }
    return "unknown verdict";
}

// A Down row with the limits 100 and 900 gives "100 .. 900", an Up row with the limit 900 gives
// "<= 900". Called only when limits were found.
std::string LimitsText(const ValueRow& row) {
    if (row.down) {
        return Fixed(*row.window.min, 0) + " .. " + Fixed(*row.window.max, 0);
    }
    return "<= " + Fixed(*row.window.max, 0);
}

// Needs a decoded frame, but not limits: without them each line ends after its number.
void WriteRows(const Test& test, const EngineRun& run, std::ostream& out) {
    const std::vector<double>& l = run.limits;  // in the order of Test::kLimitParameters
    // Indexing is valid even when no limits were found, because RunEngine sizes the vector to the
    // parameter list before the lookup. The windows built from it then mean nothing and are not
    // used.
    const std::array<ValueRow, 7> rows = {{
        {"TiUp1", test.TiUp1, test.TiUp1Verdict, {std::nullopt, l[Test::kUp1Max]}, false},
        {"TiUp2", test.TiUp2, test.TiUp2Verdict, {std::nullopt, l[Test::kUp2Max]}, false},
        {"TiUp3", test.TiUp3, test.TiUp3Verdict, {std::nullopt, l[Test::kUp3Max]}, false},
        {"TiUp4", test.TiUp4, test.TiUp4Verdict, {std::nullopt, l[Test::kUp4Max]}, false},
        {"TiDown5a", test.TiDown5a, test.TiDown5aVerdict, {l[Test::kDown5aMin], l[Test::kDown5aMax]}, true},
        {"TiDown5b", test.TiDown5b, test.TiDown5bVerdict, {l[Test::kDown5bMin], l[Test::kDown5bMax]}, true},
        {"TiDown5c", test.TiDown5c, test.TiDown5cVerdict, {l[Test::kDown5cMin], l[Test::kDown5cMax]}, true},
    }};
    out << "Values (ten per count), each against its own limits (a limit itself is within):\n";
    for (const ValueRow& row : rows) {
        out << "  " << LeftAligned(row.name, 9) << RightAligned(Fixed(row.value, 0), 7);
        // Without limits the verdicts say nothing, so the row is closed before its window and
        // verdict are read.
        if (!run.limitsFound) {
            out << "\n";
            continue;
        }
        // The axis is made anew from each row's own window, so bars of different rows are not on
        // one scale: each shows only where its value lies against its own limits.
        out << "  " << LeftAligned(LimitsText(row), 13)
            << DrawBar(row.value, row.window, AxisAround(row.window), kBarWidth) << "  "
            << (row.down ? DownVerdictText(row.verdict) : UpVerdictText(row.verdict)) << " (verdict "
            << static_cast<int>(row.verdict) << ")\n";
    }
    // The widths 9, 7 and 13 are those of the rows above, so the state byte lines up under the
    // values. "StateByte" fills its 9 characters completely.
    out << "  " << LeftAligned("StateByte", 9) << RightAligned(std::to_string(test.StateByte), 7);
    if (run.limitsFound) {
        // For the state byte, kWithinLimits means that it is 4; the verdict selects which group of
        // values the text names as deciding the code.
        out << "  " << LeftAligned("= 4", 13)
            << (test.StateVerdict == Test::kWithinLimits ? "state 4: the code follows the Up values alone"
                                                         : "not state 4: the code follows the Down values")
            << " (verdict " << static_cast<int>(test.StateVerdict) << ")";
    }
    out << "\n\n";
}

}  // namespace

// The limits come before the values here, and they are written even for a frame that was not
// decoded, so the reader still sees whether the configuration is supported. The engine's code is
// returned in every case.
Code ExplainHighPressure(const Frame& frame, const Configuration& configuration, std::ostream& out) {
    RecordingEngineLog log;
    Test test(log);
    const EngineRun run =
        RunEngine(test, log, TestKind::HighPressure, Test::kLimitParameters, frame, configuration);
    WriteLimits(Test::kLimitParameters, run, configuration, out);
    if (run.decoded) {
        WriteRows(test, run, out);
    }
    WriteEnding(TestKind::HighPressure, run, configuration, out);
    return run.code;
}

}  // namespace qrv::tool
