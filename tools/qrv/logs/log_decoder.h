// The bytes of a log file as the library wrote them, from the forms that editors and transfers
// leave: a UTF-8 byte order mark is dropped, and a file saved again as UTF-16 (little or big
// endian, with its byte order mark) is turned back into UTF-8. Anything else is read as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qrv::tool {

enum class LogEncoding {
    Narrow,   // as the library writes it
    Utf8Bom,  // the same after a UTF-8 byte order mark
    Utf16Le,
    Utf16Be,
};

// "UTF-16 LE", ...; empty for Narrow.
std::string_view EncodingName(LogEncoding encoding);

class LogDecoder {
  public:
    // The next block of the file, decoded; the first block decides the form. The view is valid
    // until the next call.
    std::string_view Decode(std::string_view block);
    // What remains at the end of the file (half a character of UTF-16), decoded.
    std::string_view Finish();
    LogEncoding Encoding() const { return encoding_; }

  private:
    void DecodeUtf16(std::string_view bytes);
    void Append(std::uint32_t character);

    bool started_ = false;
    LogEncoding encoding_ = LogEncoding::Narrow;
    std::string decoded_;
    std::string pendingByte_;          // the first byte of a code unit cut by the block's end
    std::uint16_t highSurrogate_ = 0;  // of a pair cut between two code units
};

}  // namespace qrv::tool
