// Reading a log file line by line in large blocks: the template of ReadLogLines (logs/log_inputs.h).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "logs/log_decoder.h"

namespace qrv::tool {

namespace log_reading {

inline constexpr std::size_t kBlockSize = std::size_t{1} << 20;
inline constexpr std::size_t kLongestLine = std::size_t{16} << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Splits decoded text into lines, each without its line end: the line feed and every carriage
// return before it (the library writes one; a transfer that converted the line ends again left
// two).
template <typename LineTaker>
class LineSplitter {
  public:
    LineSplitter(LineTaker& take, LogFileForm& form) : take_(take), form_(form) {}

    void Feed(std::string_view rest) {
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            std::string_view line = rest.substr(0, end);
            if (!carried_.empty() || overlong_) {
                carried_.append(overlong_ ? std::string_view() : line);
                line = carried_;
            }
            Hand(overlong_ ? std::string_view() : line, true);
            carried_.clear();
            overlong_ = false;
            rest.remove_prefix(end + 1);
        }
        if (!overlong_) {
            carried_.append(rest);
            if (carried_.size() > kLongestLine) {
                carried_.clear();
                overlong_ = true;
            }
        }
    }

    void Finish() {
        if (!carried_.empty() || overlong_) {
            take_(overlong_ ? std::string_view() : std::string_view(carried_), ++number_, false);
        }
    }

  private:
    void Hand(std::string_view line, bool terminated) {
        std::size_t returns = 0;
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            ++returns;
        }
        form_.doubledLineEnds = form_.doubledLineEnds || returns > 1;
        take_(line, ++number_, terminated);
    }

    LineTaker& take_;
    LogFileForm& form_;
    std::string carried_;  // the start of a line that goes on in the next block
    bool overlong_ = false;
    std::size_t number_ = 0;
};

}  // namespace log_reading

template <typename LineTaker>
bool ReadLogLines(const std::string& path, LineTaker take, LogFileForm& form) {
    using namespace log_reading;
    form = {};
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return false;
    }
    const std::unique_ptr<char[]> block(new char[kBlockSize]);
    LogDecoder decoder;
    LineSplitter<LineTaker> lines(take, form);
    std::size_t got = 0;
    while ((got = std::fread(block.get(), 1, kBlockSize, file.get())) > 0) {
        lines.Feed(decoder.Decode(std::string_view(block.get(), got)));
    }
    if (std::ferror(file.get()) != 0) {
        return false;
    }
    lines.Feed(decoder.Finish());
    lines.Finish();
    form.encoding = decoder.Encoding();
    return true;
}

}  // namespace qrv::tool
