/*
 * Turns one run of an engine test into plain data for the reports. ComputeFigures runs the test
 * class of the kind, and FiguresOf hands the object's values and verdicts to DescribedFigures,
 * which pairs them by position with the test's description. The description supplies the names,
 * the words for each verdict and the names of the limits, while the run supplies the numbers.
 * Windows, verdicts and the rule are filled in only when the frame was decoded and the limits were
 * found.
 */
#include "judging/call_figures.h"

#include <optional>

#include "judging/each_test.h"
#include "judging/explain_report.h"

namespace qrv::tool {

namespace {

// For a verdict number that the description does not give.
constexpr VerdictWords kUnknownWords = {0, false, "unknown verdict", "out"};

// The fallback is a constant of this file rather than a local, so the returned reference stays
// valid. It counts as not within, so an unlisted verdict number shows as out.
const VerdictWords& WordsOf(const JudgedValue& judged, std::uint8_t verdict) {
    for (const VerdictWords& words : judged.verdicts) {
        if (words.value == verdict) {
            return words;
        }
    }
    return kUnknownWords;
}

// The limit of the parameter called name among the limits looked up, in the order of the
// description's limits; none for an empty name.
std::optional<double> LimitNamed(const EngineTestDescription& description, const EngineRun& run,
                                 std::string_view name) {
    // Names and numbers belong together by index alone, so the run must have looked up its limits
    // in the order of the description.
    for (std::size_t i = 0; i < description.limits.size() && i < run.limits.size(); ++i) {
        if (!name.empty() && description.limits[i].name == name) {
            return run.limits[i];
        }
    }
    return std::nullopt;
}

// Every judged value with the same limits as the first.
bool SharesOneWindow(const EngineTestDescription& description) {
    // Compares the names of the limits, not their numbers: two parameters that happen to hold the
    // same number still count as different windows. With no judged values the loop does not run
    // and the answer is true.
    for (const JudgedValue& judged : description.judged) {
        if (judged.minLimit != description.judged.front().minLimit ||
            judged.maxLimit != description.judged.front().maxLimit) {
            return false;
        }
    }
    return true;
}

// The description's rule with the shared window's limits in place of "{min}" and "{max}".
std::string RuleText(std::string_view rule, const Window& window) {
    // Replaces the first occurrence of each place only. "between {min} and {max}" with -7 and 100
    // becomes "between -7 and 100"; an absent limit shows as "?".
    std::string text(rule);
    const std::pair<std::string_view, std::optional<double>> places[] = {{"{min}", window.min},
                                                                         {"{max}", window.max}};
    for (const auto& [place, limit] : places) {
        const std::size_t at = text.find(place);
        if (at != std::string::npos) {
            text.replace(at, place.size(), limit ? Fixed(*limit, 0) : "?");
        }
    }
    return text;
}

}  // namespace

CallFigures DescribedFigures(const EngineTestDescription& description, std::span<const double> values,
                             std::span<const std::uint8_t> verdicts, const EngineRun& run) {
    CallFigures figures;
    figures.engineCode = run.code;
    figures.decoded = run.decoded;
    figures.limitsFound = run.limitsFound;
    figures.messages = run.messages;
    figures.quantity = description.quantity;
    figures.sharedWindow = SharesOneWindow(description);
    // Done before the check for a decoded frame, so the limits are reported even for a frame of
    // the wrong size.
    if (run.limitsFound) {
        for (std::size_t i = 0; i < description.limits.size() && i < run.limits.size(); ++i) {
            figures.limits.emplace_back(std::string(description.limits[i].name), run.limits[i]);
        }
    }
    if (!run.decoded) {
        return figures;
    }
    // Stops at the shortest of the three lists, so no index runs past its end.
    for (std::size_t i = 0; i < description.judged.size() && i < values.size() && i < verdicts.size(); ++i) {
        const JudgedValue& judged = description.judged[i];
        FigureValue value;
        value.name = judged.name;
        value.value = values[i];
        // Without limits a value keeps only its name and number; its window stays empty and its
        // verdict fields keep their defaults.
        if (figures.Judged()) {
            const VerdictWords& words = WordsOf(judged, verdicts[i]);
            value.window = {LimitNamed(description, run, judged.minLimit),
                            LimitNamed(description, run, judged.maxLimit)};
            value.within = words.within;
            value.verdict = verdicts[i];
            value.verdictText = words.text;
            value.mark = words.mark;
        }
        figures.values.push_back(std::move(value));
    }
    if (figures.Judged() && !figures.values.empty()) {
        figures.rule = RuleText(description.rule, figures.values.front().window);
    }
    return figures;
}

// FiguresOf appends this to a finished rule, hence the leading "; ". As a plain function it is
// preferred to the RuleDetails template, which returns nothing to add.
std::string RuleDetails(const C_QRVHighPressureTest& test) {
    using Test = C_QRVHighPressureTest;
    const std::string expected = std::to_string(Test::kExpectedState);
    return "; state byte " + std::to_string(test.StateByte) +
           (test.StateVerdict == Test::kWithinLimits ? " (" + expected + ": " : " (not " + expected + ": ") +
           std::string(HighPressureStateEffect(test.StateVerdict)) + ")";
}

std::string_view HighPressureStateEffect(std::uint8_t stateVerdict) {
    return stateVerdict == C_QRVHighPressureTest::kWithinLimits ? "the code follows the Up values alone"
                                                                : "the code follows the Down values";
}

// The figures own copies of their texts and numbers, so they may outlive the call object, which
// ends with the lambda.
CallFigures ComputeFigures(TestKind kind, const Frame& frame, const Configuration& configuration) {
    return WithTestClass<CallFigures>(kind, [&]<class Test>() {
        const EngineCall<Test> call(kind, frame, configuration);
        return FiguresOf(call.test, call.run);
    });
}

}  // namespace qrv::tool
