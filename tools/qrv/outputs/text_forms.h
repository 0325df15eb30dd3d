// The forms in which the tool writes the texts and bytes of a call: frames as hex, the log's
// escapes of control bytes undone, texts made safe for UTF-8 output (JSON, HTML), and the numbers
// of the charts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::tool {

// "00 00 03 e8": each byte as two lower-case hex digits, separated by blanks.
std::string HexBytes(const std::vector<std::uint8_t>& bytes);

// The log writes every byte below 0x20 and the byte 0x7F of a caller's text as \xNN (two
// lower-case hex digits). This undoes exactly that: other sequences, such as \x41 or \x0A, stay
// as they are, since the log never writes them for a control byte.
std::string UndoControlEscapes(std::string_view logged);

// The text as valid UTF-8: every byte that is not part of a well-formed UTF-8 sequence is
// written as \xNN (two lower-case hex digits), the same form the log uses for control bytes.
std::string ValidUtf8(std::string_view text);

// The text for a terminal: valid UTF-8 as ValidUtf8 makes it, every control byte (below 0x20, and
// 0x7F) as \xNN and every control character of the C1 range (U+0080 to U+009F) as \u00NN, so
// that a text from a log or an input file cannot move the cursor, set a title or clear a screen.
std::string TerminalText(std::string_view text);

// The text as valid UTF-8 (as ValidUtf8 makes it) with its control bytes as \xNN: what a page shows.
std::string PrintableText(std::string_view text);

// The text for HTML content and attribute values: PrintableText with &, <, >, " and ' as references.
std::string HtmlText(std::string_view text);

// A number as the charts write it: at most four significant digits for fractions, integers as
// they are ("-7", "266.7", "1860"), as C's "%.0f" and "%.4g" write them.
std::string ChartNumber(double value);

}  // namespace qrv::tool
