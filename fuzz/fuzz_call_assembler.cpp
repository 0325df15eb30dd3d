// Fuzzes the putting together of calls: the input draws a log of calls that several threads wrote
// at once (how many threads and calls, how alike, which lines are added, lost or damaged, and the
// interleaving), and every field that the assembler gives as known must be the call's own. An
// input whose first byte is odd is read as log lines itself instead. Either way the work done per
// line stays within the assembler's bound.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "assembly_check.h"
#include "logs/call_assembler.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The most readings followed per line: each line looks at the states of every group of calls and
// makes at most a bounded number of readings out of each.
constexpr std::size_t kMostWorkPerLine = 16 * qrv::tool::CallAssembler::kMostStates;

std::vector<std::string> LinesOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += static_cast<char>(data[i]);
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::size_t work = 0;
    if ((data[0] & 1) != 0) {
        const std::vector<std::string> lines = LinesOf(data + 1, size - 1);
        qrv::test::Assemble(lines, &work);
        Check(work <= kMostWorkPerLine * (lines.size() + 1));
        return 0;
    }
    qrv::test::Draws draws(data + 1, size - 1);
    qrv::test::LogShape shape;
    shape.threads = 1 + static_cast<int>(draws.Below(8));
    shape.calls = 1 + static_cast<int>(draws.Below(40));
    shape.addedLines = static_cast<int>(draws.Below(4));
    shape.lostEntries = static_cast<int>(draws.Below(4));
    shape.damagedEntries = static_cast<int>(draws.Below(4));
    shape.variety = 1 + draws.Below(3);
    const qrv::test::InterleavedLog log = qrv::test::MakeInterleavedLog(draws, shape);
    const std::vector<qrv::tool::LoggedCall> found = qrv::test::Assemble(log.lines, &work);
    Check(qrv::test::LogMistakes(log, found).empty());
    Check(work <= kMostWorkPerLine * (log.lines.size() + 1));
    return 0;
}
