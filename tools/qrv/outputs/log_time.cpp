/*
 * Reads dates and times by cutting pieces off the front of a string_view, and writes them back in
 * ISO form. TakeNumber and TakeChar remove what they recognise and leave the text alone when they
 * refuse, so a reader is a chain of && that stops at the first piece that does not fit. The shape
 * of the text is settled first; IsValid then judges the numbers against the calendar, and a
 * failure of either gives no time.
 */
#include "outputs/log_time.h"

namespace qrv::tool {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Takes a number of exactly count digits (or, with count 0, of one to five) from the front.
bool TakeNumber(std::string_view& text, std::size_t count, int& number) {
    std::size_t digits = 0;
    const std::size_t most = count == 0 ? 5 : count;
    while (digits < text.size() && digits < most && IsDigit(text[digits])) {
        ++digits;
    }
    // With a fixed count, a further digit is left for the next step to refuse: "123" with count 2
    // gives 12 and leaves "3", where the callers want a separator or the end.
    if (digits == 0 || (count != 0 && digits != count) ||
        (count == 0 && digits < text.size() && IsDigit(text[digits]))) {
        return false;
    }
    number = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        number = number * 10 + (text[i] - '0');
    }
    text.remove_prefix(digits);
    return true;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table, so it must be 1 to 12; IsValid tests it before calling.
int DaysIn(int month, int year) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(const LogTime& time) {
    // Years of more than four digits have no ISO 8601 form without an agreed extension.
    return time.year <= 9999 && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
           time.day <= DaysIn(time.month, time.year) && time.hour <= 23 && time.minute <= 59 &&
           time.second <= 59;
}

// "hh:mm" or "hh:mm:ss"; what is left out is the start or the end of the minute.
bool TakeTimeOfDay(std::string_view& text, LogTime& time, bool upTo) {
    if (!TakeNumber(text, 2, time.hour) || !TakeChar(text, ':') || !TakeNumber(text, 2, time.minute)) {
        return false;
    }
    // Set before the seconds are looked for: "09:03" keeps this 0 or 59, while "09:03:07"
    // overwrites it with 7.
    time.second = upTo ? 59 : 0;
    return text.empty() || (TakeChar(text, ':') && TakeNumber(text, 2, time.second));
}

}  // namespace

std::optional<LogTime> ReadLogTime(std::string_view text) {
    LogTime time;
    if (!TakeNumber(text, 2, time.day) || !TakeChar(text, '/') || !TakeNumber(text, 2, time.month) ||
        !TakeChar(text, '/') || !TakeNumber(text, 0, time.year) || !TakeChar(text, ' ') ||
        !TakeTimeOfDay(text, time, false) || !text.empty() || !IsValid(time)) {
        return std::nullopt;
    }
    return time;
}

std::string IsoTime(const LogTime& time) {
    // "YYYY-MM-DDThh:mm:ss": every field has its digits (a year of at most four).
    std::string text = "0000-00-00T00:00:00";
    // Writes the digits from right to left, ending just before end, over the zeros of the
    // template. Month 4 with end 7 puts a 4 at index 6 and leaves the 0 at index 5; a value of 0
    // writes nothing.
    const auto put = [&text](std::size_t end, int value) {
        for (std::size_t at = end; value > 0; value /= 10) {
            text[--at] = static_cast<char>('0' + value % 10);
        }
    };
    put(4, time.year % 10000);
    put(7, time.month);
    put(10, time.day);
    put(13, time.hour);
    put(16, time.minute);
    put(19, time.second);
    return text;
}

std::optional<LogTime> ReadGivenTime(std::string_view text, bool upTo) {
    LogTime time;
    // The third character tells the forms apart: "05/04/2017" has a slash there, "2017-04-05" a
    // digit.
    const bool logForm = text.size() > 2 && text[2] == '/';
    const bool dated =
        logForm ? TakeNumber(text, 2, time.day) && TakeChar(text, '/') && TakeNumber(text, 2, time.month) &&
                      TakeChar(text, '/') && TakeNumber(text, 0, time.year)
                : TakeNumber(text, 4, time.year) && TakeChar(text, '-') && TakeNumber(text, 2, time.month) &&
                      TakeChar(text, '-') && TakeNumber(text, 2, time.day);
    if (!dated) {
        return std::nullopt;
    }
    if (text.empty()) {
        time.hour = upTo ? 23 : 0;
        time.minute = upTo ? 59 : 0;
        time.second = upTo ? 59 : 0;
    } else if (!(TakeChar(text, 'T') || TakeChar(text, ' ')) || !TakeTimeOfDay(text, time, upTo) ||
               !text.empty()) {
        return std::nullopt;
    }
    // "2017-02-30" has the right shape and gets this far; the calendar refuses it here.
    if (!IsValid(time)) {
        return std::nullopt;
    }
    return time;
}

}  // namespace qrv::tool
