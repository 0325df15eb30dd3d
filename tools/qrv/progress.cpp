#include "progress.h"

namespace qrv::tool {

namespace {

constexpr long kRowsPerUpdate = 250;
constexpr char kBlankLine[] = "\r                                        \r";

}  // namespace

void ProgressLine::Update(long rows) {
    if (!enabled_ || rows % kRowsPerUpdate != 0) {
        return;
    }
    out_ << "\rqrv batch: " << rows << " rows" << std::flush;
    shown_ = true;
}

void ProgressLine::Clear() {
    if (shown_) {
        out_ << kBlankLine << std::flush;
        shown_ = false;
    }
}

}  // namespace qrv::tool
