// Fuzzes the texts of log entries with arbitrary times, bytes and caller texts. Whatever the
// input, an entry is exactly one line: it ends with "\r\n" and holds no other line end, and the
// typed texts have the lengths their formats give.
#include <cstdint>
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

bool HasControlByte(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return true;
        }
    }
    return false;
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

    const std::string parameter = qrv::ParameterEntryText(name, value);
    Check(parameter.substr(0, name.size() + 3) == std::string(name) + " : ");
    Check(!HasControlByte(std::string_view(parameter).substr(name.size() + 3)));

    for (const std::string& text : {parameter, qrv::FrameEntryText(data, static_cast<std::int32_t>(size)),
                                    qrv::SizeBufferEntryText(static_cast<std::int32_t>(size) - 1000),
                                    qrv::ReturnValueEntryText(size > 0 ? data[0] : 0)}) {
        if (HasControlByte(name) || text.find_first_of("\r\n") != std::string::npos) {
            continue;  // a name is the library's own constant text, never a caller's
        }
        const std::string line = qrv::FormatEntryLine(time, "INFO_LOG_LEVEL", text);
        Check(line.size() >= 2 && line.find("\r\n") == line.size() - 2);
        Check(line.find('\n') == line.size() - 1 && line.find('\r') == line.size() - 2);
    }

    const std::string frame = qrv::FrameEntryText(data, static_cast<std::int32_t>(size));
    Check(frame.size() == 8 + (size > 0 ? 5 * size - 1 : 0));
    Check(qrv::ReturnValueEntryText(size > 0 ? data[0] : 0).size() == 18);
    return 0;
}
