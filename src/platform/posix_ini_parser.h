// The POSIX side's own reading of ini text, with the results of the Windows profile functions for
// the same text: names compare without regard to letter case, blanks around names and values are
// dropped, a name or a value ends at a NUL byte in it, only the first section of a name and the
// first key of a name count, a value in matching quotes loses them, integers are read as the
// Windows profile functions read them, and a file saved as UTF-16 little-endian with its byte-order
// mark reads as the same text saved as bytes (here: in UTF-8). As Windows reads them (and Wine does
// not), a UTF-8 byte-order mark is no mark but three bytes of the first line, so that a section
// header on that line is not one, and a file in big-endian UTF-16 is bytes in which no name is
// found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qrv::platform {

// The text of a file saved as UTF-16 little-endian with its byte-order mark, in UTF-8 (an unpaired
// surrogate gives '?', an odd last byte is dropped); nothing for any other file.
std::optional<std::string> DecodeUtf16IniText(std::string_view content);

// The value text of key in section of the text content (bytes, not UTF-16), as it stands in the
// file without its surrounding blanks and up to a NUL in it; nothing when the section or the key
// is absent or the key's line has no '='.
std::optional<std::string_view> FindIniValue(std::string_view content, std::string_view section,
                                             std::string_view key);

// What a read into a buffer of bufferSize characters returns for a value found in the file:
// matching quotes removed, at most bufferSize - 1 characters.
std::string CopyIniValue(std::string_view value, std::size_t bufferSize);

// The string read: the value, or the default without its trailing blanks, cut to bufferSize - 1.
// content (the file's bytes, UTF-16 or not) is absent when the file could not be read.
std::string IniStringFrom(const std::optional<std::string_view>& content, std::string_view section,
                          std::string_view key, std::string_view defaultValue, std::size_t bufferSize);

// The integer read: defaultValue for an absent key or an empty value, else the number the text starts
// with (optional sign, "0x", "0o" or "0b" base prefix, digits of that base), wrapping modulo 2^32.
std::int32_t IniIntegerFrom(const std::optional<std::string_view>& content, std::string_view section,
                            std::string_view key, std::int32_t defaultValue);

// The number the text starts with, by the rule of IniIntegerFrom.
std::int32_t ParseIniInteger(std::string_view text);

}  // namespace qrv::platform
