// Fuzzes the texts of log entries with arbitrary times, bytes and caller texts, against a plain
// reference made here with the entry format itself ("%02hd/%02hd/%hd %02hd:%02hd:%02hd - %s - %s"
// and "\r\n"): every text must equal its reference byte for byte, and no caller's text can put a
// line end into an entry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "log/log_entry.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::int16_t TakeInt16(const std::uint8_t*& data, std::size_t& size) {
    std::uint16_t value = 0;
    for (int i = 0; i < 2 && size > 0; ++i, ++data, --size) {
        value = static_cast<std::uint16_t>(value << 8 | *data);
    }
    std::int16_t result = 0;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

std::string ReferenceLine(const qrv::platform::LocalTime& time, std::string_view level,
                          std::string_view text) {
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%02hd/%02hd/%hd %02hd:%02hd:%02hd - ", time.day, time.month,
                  time.year, time.hour, time.minute, time.second);
    return std::string(stamp) + std::string(level) + " - " + std::string(text) + "\r\n";
}

std::string ReferenceFrame(const std::uint8_t* bytes, std::size_t count) {
    std::string text = "Frame : ";
    for (std::size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "" : ",") + Hex(bytes[i]);
    }
    return text;
}

std::string ReferenceParameter(std::string_view name, std::string_view value) {
    std::string text = std::string(name) + " : ";
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte < 0x20 || byte == 0x7f ? "\\x" + Hex(byte).substr(2) : std::string(1, c);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qrv::platform::LocalTime time;
    for (std::int16_t* field : {&time.day, &time.month, &time.year, &time.hour, &time.minute, &time.second}) {
        *field = TakeInt16(data, size);
    }
    const std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::size_t split = rest.find('\0');
    const std::string_view name = rest.substr(0, split);
    const std::string_view value =
        split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
    const auto count = static_cast<std::int32_t>(size);

    const std::string parameter = qrv::ParameterEntryText(name, value);
    Check(parameter == ReferenceParameter(name, value));
    Check(qrv::FrameEntryText(data, count) == ReferenceFrame(data, size));
    Check(qrv::FrameEntryText(data, -count) == "Frame : ");
    Check(qrv::SizeBufferEntryText(count - 1000) == "SizeBuffer : " + std::to_string(count - 1000));
    Check(qrv::ReturnValueEntryText(size > 0 ? data[0] : 0) ==
          "ReturnValue : " + Hex(size > 0 ? data[0] : 0));

    // A caller's value, escaped, never ends a line: the entry is one line whatever the value.
    const std::string line =
        qrv::FormatEntryLine(time, "INFO_LOG_LEVEL", qrv::ParameterEntryText("Vehicule", value));
    Check(line == ReferenceLine(time, "INFO_LOG_LEVEL", ReferenceParameter("Vehicule", value)));
    Check(line.find_first_of("\r\n") == line.size() - 2);
    Check(qrv::FormatEntryLine(time, "ERROR_LOG_LEVEL", rest) ==
          ReferenceLine(time, "ERROR_LOG_LEVEL", rest));
    return 0;
}
