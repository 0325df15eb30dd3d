// Fuzzes the ini reader of the POSIX side with arbitrary file contents: read through the file
// as the logger reads its settings, and directly through the parser, with the section and key
// also taken from the input. Values stay within the 1023 characters a Windows read gives.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix_ini_parser.h"

namespace {

std::string g_path;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    g_path = "/tmp/qrv-fuzz-ini-" + std::to_string(getpid()) + ".ini";
    std::atexit([] { unlink(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    std::ofstream(g_path, std::ios::binary | std::ios::trunc)
        .write(content.data(), static_cast<std::streamsize>(size));

    const std::string level =
        qrv::platform::ReadIniString("LOGGER_PARAMETERS", "log_level", "", g_path.c_str());
    Check(level.size() <= 1023);
    (void)qrv::platform::ReadIniInt("LOGGER_PARAMETERS", "max_nb_logfiles", 0, g_path.c_str());
    (void)qrv::platform::ReadIniInt("LOGGER_PARAMETERS", "max_logfile_size", 0, g_path.c_str());

    // Section and key from the first line of the input, as "section=key".
    const std::string_view firstLine = content.substr(0, content.find('\n'));
    const std::size_t equals = firstLine.find('=');
    const std::string_view section = firstLine.substr(0, equals);
    const std::string_view key =
        equals == std::string_view::npos ? std::string_view() : firstLine.substr(equals + 1);
    const auto found = qrv::platform::FindIniValue(content, section, key);
    if (found.has_value()) {
        Check(found->data() >= content.data() &&
              found->data() + found->size() <= content.data() + content.size());
    }
    for (const std::size_t bufferSize : {std::size_t{1}, std::size_t{2}, std::size_t{1023}}) {
        Check(qrv::platform::IniStringFrom(content, section, key, "default", bufferSize).size() < bufferSize);
    }
    (void)qrv::platform::IniIntegerFrom(content, section, key, -1);
    (void)qrv::platform::ParseIniInteger(content);
    return 0;
}
