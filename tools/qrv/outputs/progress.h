// A progress line on stderr for long runs (batch, replay), shown only when stderr is a terminal,
// so that files and pipes receive only the messages.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace qrv::tool {

class ProgressLine {
  public:
    // label starts the line, such as "qrv batch".
    ProgressLine(std::ostream& out, bool enabled, std::string label = "qrv batch")
        : out_(out), enabled_(enabled), label_(std::move(label)) {}
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Shows "<label>: <count> <what>", every so many counts.
    void Update(long count, std::string_view what = "rows");
    // Removes the line, before another message or at the end.
    void Clear();

  private:
    std::ostream& out_;
    bool enabled_;
    std::string label_;
    bool shown_ = false;
};

}  // namespace qrv::tool
