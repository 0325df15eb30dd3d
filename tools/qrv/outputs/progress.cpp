#include "outputs/progress.h"

namespace qrv::tool {

namespace {

constexpr long kCountsPerUpdate = 250;

}  // namespace

void ProgressLine::Update(long count, std::string_view what) {
    if (!enabled_ || count % kCountsPerUpdate != 0) {
        return;
    }
    const std::string line = "\r" + label_ + ": " + std::to_string(count) + " " + std::string(what);
    // Blanks after the text wipe out the end of a longer line shown before.
    out_ << line << "   " << std::flush;
    shown_ = true;
}

void ProgressLine::Clear() {
    if (shown_) {
        out_ << "\r" << std::string(label_.size() + 60, ' ') << "\r" << std::flush;
        shown_ = false;
    }
}

}  // namespace qrv::tool
