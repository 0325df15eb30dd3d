// The text of log entries: the dated line and the texts of the typed entries, each appended to
// the line being made (the logger's way) or returned as a text of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "log/log_line.h"
#include "platform/platform.h"

namespace qrv {

// Every entry line ends with exactly this.
inline constexpr std::string_view kEntryLineEnd = "\r\n";

// "DD/MM/YYYY hh:mm:ss - <level name> - ": what an entry line holds before its text. Day, month,
// hour, minute and second with two digits, the year in full without leading zeros.
void AppendEntryStart(LogLine& line, const platform::LocalTime& time, std::string_view levelName);
// "Frame : 0x0a,0xff": each byte as 0x and two lower-case hex digits; "Frame : " for count <= 0.
void AppendFrameText(LogLine& line, const std::uint8_t* bytes, std::int32_t count);
// "SizeBuffer : -1"
void AppendSizeBufferText(LogLine& line, std::int32_t size);
// "ReturnValue : 0xff"
void AppendReturnValueText(LogLine& line, std::uint8_t code);
// "<name> : <value>", with the control bytes of the value escaped (EscapeControlBytes).
void AppendParameterText(LogLine& line, std::string_view name, std::string_view value);

// The same as texts of their own. One entry line: the start, the text and the line end.
std::string FormatEntryLine(const platform::LocalTime& time, std::string_view levelName,
                            std::string_view text);
std::string FrameEntryText(const std::uint8_t* bytes, std::int32_t count);
std::string SizeBufferEntryText(std::int32_t size);
std::string ReturnValueEntryText(std::uint8_t code);
std::string ParameterEntryText(std::string_view name, std::string_view value);

// The text with every byte below 0x20 and the byte 0x7F written as \xNN (two lower-case hex
// digits), so that a caller's text cannot end an entry line or start a forged one.
std::string EscapeControlBytes(std::string_view text);

}  // namespace qrv
