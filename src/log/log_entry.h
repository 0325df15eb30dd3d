// The text of log entries: the dated line and the texts of the typed entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qrv {

// One entry line, "DD/MM/YYYY hh:mm:ss - <level name> - <text>\r\n": day, month, hour, minute
// and second with two digits, the year in full without leading zeros.
std::string FormatEntryLine(const platform::LocalTime& time, std::string_view levelName,
                            std::string_view text);

// "Frame : 0x0a,0xff": each byte as 0x and two lower-case hex digits; "Frame : " for count <= 0.
std::string FrameEntryText(const std::uint8_t* bytes, std::int32_t count);

// "SizeBuffer : -1"
std::string SizeBufferEntryText(std::int32_t size);

// "ReturnValue : 0xff"
std::string ReturnValueEntryText(std::uint8_t code);

// "<name> : <value>", with the control bytes of the value escaped (EscapeControlBytes).
std::string ParameterEntryText(std::string_view name, std::string_view value);

// The text with every byte below 0x20 and the byte 0x7F written as \xNN (two lower-case hex
// digits), so that a caller's text cannot end an entry line or start a forged one.
std::string EscapeControlBytes(std::string_view text);

}  // namespace qrv
