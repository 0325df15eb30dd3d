// Times as the library's log writes them ("05/04/2017 09:03:07": day, month, year, hour, minute,
// second of the host's local time, no zone), their ISO 8601 form ("2017-04-05T09:03:07", local
// time: the log does not say which zone), and the times given to --since and --until.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace qrv::tool {

struct LogTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const LogTime&) const = default;
    std::strong_ordering operator<=>(const LogTime& other) const {
        return std::tie(year, month, day, hour, minute, second) <=>
               std::tie(other.year, other.month, other.day, other.hour, other.minute, other.second);
    }
};

// The time of an entry, "DD/MM/Y... hh:mm:ss"; none unless it is a date and time of the calendar
// with a year of at most four digits.
std::optional<LogTime> ReadLogTime(std::string_view text);

// "2017-04-05T09:03:07": the year with at least four digits.
std::string IsoTime(const LogTime& time);

// A time given on the command line: "2017-04-05", "2017-04-05T09:03", "2017-04-05T09:03:07" (a blank
// instead of the T as well) or the log's form "05/04/2017 09:03:07" (the time of day may be left out
// there too). What is left out is the start of the day or minute, or its end when upTo is true, so
// that --until 2017-04-05 includes that whole day. None for any other text.
std::optional<LogTime> ReadGivenTime(std::string_view text, bool upTo);

}  // namespace qrv::tool
