/*
 * Holds the row filters of the command line against a row and puts them back into words. A filter
 * that was not given lets any row through, and Selects returns false at the first given one that
 * fails.
 */
#include "outputs/row_filter.h"

#include <charconv>

namespace qrv::tool {

bool RowFilter::Any() const {
    return test || ecu || vehicle || code || differencesOnly || since || until;
}

std::string RowFilter::Description() const {
    std::string text;
    const auto add = [&text](std::string_view option, const std::string& value) {
        text += (text.empty() ? "" : " ") + std::string(option) + (value.empty() ? "" : " " + value);
    };
    if (test) {
        add("--test", std::string(CommandName(*test)));
    }
    if (ecu) {
        add("--ecu", *ecu);
    }
    if (vehicle) {
        add("--vehicle", *vehicle);
    }
    if (code) {
        add("--code", std::to_string(*code));
    }
    if (differencesOnly) {
        add("--differences-only", "");
    }
    if (since) {
        add("--since", IsoTime(*since));
    }
    if (until) {
        add("--until", IsoTime(*until));
    }
    return text;
}

bool Selects(const RowFilter& filter, const FilteredRow& row, bool ignoringDifferences) {
    // A row that shows no test, ECU or vehicle differs from any given value, so it is left out.
    if ((filter.test && row.test != filter.test) || (filter.ecu && row.ecu != filter.ecu) ||
        (filter.vehicle && row.vehicle != filter.vehicle)) {
        return false;
    }
    // One matching code is enough, so a row is refused only when both differ from the filter.
    if (filter.code && row.codeThen != filter.code && row.codeNow != filter.code) {
        return false;
    }
    if (filter.differencesOnly && !ignoringDifferences && !row.differs) {
        return false;
    }
    // Must come before the comparisons below, which read the row's time without a check. Both
    // bounds are inclusive.
    if ((filter.since || filter.until) && !row.time) {
        return false;
    }
    return (!filter.since || *row.time >= *filter.since) && (!filter.until || *row.time <= *filter.until);
}

std::optional<Code> ReadGivenCode(std::string_view text) {
    int base = 10;
    // A bare "0x" stays decimal and is refused, as reading stops at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // A sign, a blank, trailing text or an overflow is refused too; the range is tested before the
    // cast could cut the value.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 255) {
        return std::nullopt;
    }
    return static_cast<Code>(value);
}

}  // namespace qrv::tool
