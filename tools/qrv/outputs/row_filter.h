// Which calls batch and replay write (--test, --ecu, --vehicle, --code, --differences-only,
// --since, --until): every filter given must hold, and the CSV, the JSON and the page show the
// same calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "judging/engine_kind.h"
#include "judging/meanings.h"
#include "outputs/log_time.h"

namespace qrv::tool {

struct RowFilter {
    std::optional<TestKind> test;
    std::optional<std::string> ecu;      // compared exactly with the text as the CSV shows it
    std::optional<std::string> vehicle;  // the same
    std::optional<Code> code;            // the code then or the code now (batch: the code)
    bool differencesOnly = false;        // replay: only the calls whose code now differs
    std::optional<LogTime> since;        // replay: the time of the call's first entry
    std::optional<LogTime> until;

    bool Any() const;
    // The filters as given: "--test comp --code 17".
    std::string Description() const;
};

// What a row shows, for the filters: a text or a code none when it does not show one.
struct FilteredRow {
    std::optional<TestKind> test;
    std::optional<std::string_view> ecu;
    std::optional<std::string_view> vehicle;
    std::optional<Code> codeThen;
    std::optional<Code> codeNow;
    bool differs = false;
    std::optional<LogTime> time;
};

// Whether the filters hold for the row; --differences-only left out when ignoringDifferences.
bool Selects(const RowFilter& filter, const FilteredRow& row, bool ignoringDifferences = false);

// A code as given to --code: decimal (17) or hexadecimal (0x11), 0 to 255.
std::optional<Code> ReadGivenCode(std::string_view text);

}  // namespace qrv::tool
