// A progress line on stderr for long batch runs, shown only when stderr is a terminal, so that
// files and pipes receive only the messages.
#pragma once

#include <ostream>

namespace qrv::tool {

class ProgressLine {
  public:
    ProgressLine(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Shows the count of rows done, every so many rows.
    void Update(long rows);
    // Removes the line, before another message or at the end.
    void Clear();

  private:
    std::ostream& out_;
    bool enabled_;
    bool shown_ = false;
};

}  // namespace qrv::tool
