// Reading a log file line by line in large blocks: the template of ReadLogLines (logs/log_inputs.h).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace qrv::tool {

namespace log_reading {

inline constexpr std::size_t kBlockSize = std::size_t{1} << 20;
inline constexpr std::size_t kLongestLine = std::size_t{16} << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

inline std::string_view WithoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace log_reading

template <typename LineTaker>
bool ReadLogLines(const std::string& path, LineTaker take) {
    using namespace log_reading;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return false;
    }
    const std::unique_ptr<char[]> block(new char[kBlockSize]);
    std::string carried;  // the start of a line that goes on in the next block
    bool overlong = false;
    std::size_t number = 0;
    std::size_t got = 0;
    while ((got = std::fread(block.get(), 1, kBlockSize, file.get())) > 0) {
        std::string_view rest(block.get(), got);
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            std::string_view line = rest.substr(0, end);
            if (!carried.empty() || overlong) {
                carried.append(overlong ? std::string_view() : line);
                line = carried;
            }
            take(WithoutCarriageReturn(overlong ? std::string_view() : line), ++number, true);
            carried.clear();
            overlong = false;
            rest.remove_prefix(end + 1);
        }
        if (!overlong) {
            carried.append(rest);
            if (carried.size() > kLongestLine) {
                carried.clear();
                overlong = true;
            }
        }
    }
    if (std::ferror(file.get()) != 0) {
        return false;
    }
    if (!carried.empty() || overlong) {
        take(overlong ? std::string_view() : std::string_view(carried), ++number, false);
    }
    return true;
}

}  // namespace qrv::tool
