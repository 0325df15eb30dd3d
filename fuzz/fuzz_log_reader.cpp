// Fuzzes the reading of a log: arbitrary bytes through the decoder (byte order marks, UTF-16), the
// splitting into lines and the reading of each line, and entries that the library's own entry
// texts make of arbitrary values, which must read back as those values. Times read from a line
// must give the same time again from their ISO 8601 form.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "log/log_entry.h"
#include "logs/log_inputs.h"
#include "logs/log_line_reader.h"
#include "outputs/log_time.h"

namespace {

using qrv::tool::EntryKind;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckLine(std::string_view line) {
    const qrv::tool::LogLineEntry entry = qrv::tool::ReadLogLine(line);
    Check(entry.frameCount <= qrv::tool::kLargestFrame);
    if (entry.kind == EntryKind::NotAnEntry) {
        return;
    }
    Check(line.substr(0, entry.time.size()) == entry.time);
    Check(line.size() >= entry.text.size() && line.substr(line.size() - entry.text.size()) == entry.text);
    if (entry.kind == EntryKind::Parameter || entry.kind == EntryKind::VersionText) {
        Check(entry.text.size() >= entry.value.size() &&
              entry.text.substr(entry.text.size() - entry.value.size()) == entry.value);
    }
    const std::optional<qrv::tool::LogTime> time = qrv::tool::ReadLogTime(entry.time);
    if (time) {
        Check(qrv::tool::ReadGivenTime(qrv::tool::IsoTime(*time), false) == time);
    }
}

// A typed entry made by the library's entry texts from the input reads back as what it holds.
void CheckRoundTrip(const std::uint8_t* data, std::size_t size) {
    if (size < 8) {
        return;
    }
    const std::string line = "05/04/2017 09:03:07 - INFO_LOG_LEVEL - ";
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(data[0] % 81, size - 1));
    // The entries read back point into their lines: each line is kept while it is looked at.
    const std::string frameLine = line + qrv::FrameEntryText(data + 1, count);
    const qrv::tool::LogLineEntry frame = qrv::tool::ReadLogLine(frameLine);
    Check(frame.kind == EntryKind::Frame && frame.frameCount == static_cast<std::size_t>(count));
    Check(std::memcmp(frame.frame.data(), data + 1, static_cast<std::size_t>(count)) == 0);
    std::int32_t value = 0;
    std::memcpy(&value, data + 1, sizeof value);
    const std::string sizeLine = line + qrv::SizeBufferEntryText(value);
    const qrv::tool::LogLineEntry sizeEntry = qrv::tool::ReadLogLine(sizeLine);
    Check(sizeEntry.kind == EntryKind::SizeBuffer && sizeEntry.size == value);
    const std::string codeLine = line + qrv::ReturnValueEntryText(data[5]);
    const qrv::tool::LogLineEntry code = qrv::tool::ReadLogLine(codeLine);
    Check(code.kind == EntryKind::ReturnValue && code.code == data[5]);
    const std::string text(reinterpret_cast<const char*>(data + 6), size - 6);
    const std::string vehicleLine = line + qrv::ParameterEntryText("Vehicule", text);
    const qrv::tool::LogLineEntry vehicle = qrv::tool::ReadLogLine(vehicleLine);
    Check(vehicle.kind == EntryKind::Parameter && vehicle.parameter == qrv::tool::ParameterName::Vehicule);
    Check(vehicle.value == qrv::EscapeControlBytes(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qrv::tool::LogFileForm form;
    auto take = [](std::string_view line, std::size_t, bool) { CheckLine(line); };
    qrv::tool::log_reading::LineSplitter<decltype(take)> lines(take, form);
    qrv::tool::LogDecoder decoder;
    // In two blocks, to cut lines and characters between them.
    const std::size_t half = size / 2;
    lines.Feed(decoder.Decode(std::string_view(reinterpret_cast<const char*>(data), half)));
    lines.Feed(decoder.Decode(std::string_view(reinterpret_cast<const char*>(data) + half, size - half)));
    lines.Feed(decoder.Finish());
    lines.Finish();
    CheckRoundTrip(data, size);
    return 0;
}
