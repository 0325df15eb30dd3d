/*
 * Makes up logs in which several threads' calls are mixed line by line, together with the list of
 * calls that a reader of the log should recover. Draws supplies every choice, either from given
 * bytes or from a generator, so the same source gives the same log. MakeInterleavedLog draws a
 * call when a thread has nothing left to write, turns it into entries with WrittenEntries and
 * deals these out in turns. On the way it may add foreign lines and cut or damage entries, but the
 * call keeps its true values and the line of its name.
 */
#include "interleaved_log.h"

#include <algorithm>
#include <array>
#include <deque>

#include "engine_tests/engine_tests.h"
#include "log/log_entry.h"

namespace qrv::test {

namespace {

// The test of a call, by its place in the engine's list.
const EngineTestDescription& TestOf(const WrittenCall& call) {
    return *kEngineTestDescriptions.at(static_cast<std::size_t>(call.test));
}

// Text takes its choices as an array of exactly three, so these lists must keep that length.
const char* const kCalibrations[] = {"01", "02", "03"};
const char* const kVehicles[] = {"P12", "P16", "W9"};
const char* const kEcus[] = {"KR5M", "KR3L", "KR5N"};

// Gives no text about once in twelve. Otherwise variety limits the choice to the first entries: 1
// always takes the first, 2 one of two, and anything above 3 counts as 3, while 0 counts as 1.
std::optional<std::string> Text(Draws& draws, const char* const (&choices)[3], unsigned variety) {
    if (draws.OneIn(12)) {
        return std::nullopt;
    }
    return std::string(choices[draws.Below(std::max(1U, std::min(variety, 3U)))]);
}

WrittenCall DrawCall(Draws& draws, unsigned variety) {
    WrittenCall call;
    call.test = static_cast<int>(draws.Below(static_cast<unsigned>(kEngineTestCount)));
    const std::int32_t frameSize = TestOf(call).frameSize.value;
    call.size = frameSize;
    // The list below can still yield the right size, since the test's own is among those of all
    // tests; such a call is not refused for its size.
    if (draws.OneIn(10)) {
        // Another size: none, a negative one, one byte, one more or less than the frame's, or the
        // frame size of any test.
        std::array<std::int32_t, 5 + kEngineTestCount> others = {0, -1, 1, frameSize - 1, frameSize + 1};
        for (std::size_t i = 0; i < kEngineTestCount; ++i) {
            others[5 + i] = kEngineTestDescriptions[i]->frameSize.value;
        }
        call.size = others[draws.Below(static_cast<unsigned>(others.size()))];
    }
    if (!draws.OneIn(12)) {
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(frameSize), 0);
        // A small variety makes equal frames likely, so that calls are hard to tell apart: with 1
        // every frame is all zeros, with 2 there are four frames for each test.
        const auto fill = static_cast<std::uint8_t>(draws.Below(std::max(1U, variety)));
        std::fill(frame.begin(), frame.end(), fill);
        frame[0] = static_cast<std::uint8_t>(draws.Below(std::max(1U, variety)));
        call.frame = std::move(frame);
    }
    // A braced list is evaluated from left to right, so the draws happen in a fixed order and the
    // same source gives the same texts.
    call.texts = {Text(draws, kCalibrations, variety), Text(draws, kVehicles, variety),
                  Text(draws, kEcus, variety)};
    // The last draw is made only when all else is valid, because || stops at the first true
    // operand.
    call.refused = call.size != frameSize || !call.frame || !call.texts[0] || !call.texts[1] ||
                   !call.texts[2] || draws.OneIn(20);  // a null Reserved, which the log does not show
    // Variety 3 gives codes 16 to 18. Up to 239 the highest is 254, which keeps 255 for refusals
    // alone.
    call.code = call.refused ? 255 : static_cast<std::uint8_t>(16 + draws.Below(std::max(1U, variety)));
    return call;
}

std::vector<std::string> EntriesOf(const WrittenCall& call) {
    return WrittenEntries(call);
}

// The same entry with its value damaged: a frame, size or code that the library does not write.
std::string Damaged(const std::string& line) {
    // The prefix stays and all after it is replaced. A line with none of the three comes back
    // unchanged, which the caller uses to see that it cannot be damaged.
    for (const char* prefix : {"Frame : ", "SizeBuffer : ", "ReturnValue : "}) {
        const std::size_t at = line.find(prefix);
        if (at != std::string::npos) {
            return line.substr(0, at + std::string(prefix).size()) + "0xZZ";
        }
    }
    return line;
}

}  // namespace

// Gives a number from 0 to bound - 1. A bound of 0 or 1 leaves no choice and uses up nothing from
// the source.
unsigned Draws::Below(unsigned bound) {
    if (bound <= 1) {
        return 0;
    }
    unsigned value = 0;
    // With given bytes each draw takes one, and 0 once they have run out: the byte 200 with bound
    // 12 gives 8.
    if (data_ != nullptr) {
        value = size_ > 0 ? *data_ : 0;
        if (size_ > 0) {
            ++data_;
            --size_;
        }
    } else {
        // A linear congruential step modulo 2^64. The low bits of such a state repeat after short
        // periods, so only the upper 31 are used.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        value = static_cast<unsigned>(state_ >> 33);
    }
    return value % bound;
}

// The lines come in a fixed order: name, frame, size, three texts, then the result. A null frame
// or text has no line at all, and that gap is its only trace.
std::vector<std::string> WrittenEntries(const WrittenCall& call, const std::string& time) {
    const EngineTestDescription& test = TestOf(call);
    const std::int32_t frameSize = test.frameSize.value;
    std::vector<std::string> lines = {EntryLine(test.exportFunction.name.data(), false, time)};
    if (call.frame) {
        // A size above the frame's is cut to the frame's, as the bytes end there; a smaller, zero
        // or negative one is passed on as it is.
        lines.push_back(
            EntryLine(FrameEntryText(call.frame->data(), std::min(call.size, frameSize)), false, time));
    }
    lines.push_back(EntryLine(SizeBufferEntryText(call.size), false, time));
    // In the order of call.texts, which is read with the same index.
    const char* const names[] = {"RefCalibration", "Vehicule", "ECU"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (call.texts[i]) {
            lines.push_back(EntryLine(ParameterEntryText(names[i], *call.texts[i]), false, time));
        }
    }
    // A refusal ends with the export's own error text in place of a return value, so the code 255
    // does not appear in the log.
    if (call.refused) {
        lines.push_back(EntryLine(test.exportFunction.parameterError.data(),
                                  test.exportFunction.parameterErrorLevel == kErrorLevel, time));
    } else {
        lines.push_back(EntryLine(ReturnValueEntryText(call.code), false, time));
    }
    return lines;
}

std::string EntryLine(const std::string& text, bool error, const std::string& time) {
    return time + " - " + (error ? "ERROR_LOG_LEVEL" : "INFO_LOG_LEVEL") + " - " + text;
}

// The added, lost and damaged counts are upper limits: each is used up by chance as lines are
// written, and some may remain at the end.
InterleavedLog MakeInterleavedLog(Draws& draws, const LogShape& shape) {
    InterleavedLog log;
    const int threads = std::max(1, shape.threads);
    // Each thread makes its calls one after another; the threads take turns line by line, each
    // now and then writing several lines in a row.
    std::vector<std::deque<std::string>> pending(static_cast<std::size_t>(threads));
    // The first thread takes the remainder: 10 calls on 4 threads are shared as 4, 2, 2 and 2.
    std::vector<int> left(static_cast<std::size_t>(threads), shape.calls / threads);
    left[0] += shape.calls % threads;
    // Places in log.calls rather than pointers, which would dangle when the vector grows.
    std::vector<std::size_t> current(static_cast<std::size_t>(threads), 0);
    std::vector<bool> atName(static_cast<std::size_t>(threads), false);
    int addedLines = shape.addedLines;
    int lostEntries = shape.lostEntries;
    int damagedEntries = shape.damagedEntries;
    // Each round writes at least one line of a busy thread, so the loop ends even when the draws
    // give nothing but zeros.
    for (;;) {
        std::vector<std::size_t> busy;
        for (std::size_t thread = 0; thread < pending.size(); ++thread) {
            if (!pending[thread].empty() || left[thread] > 0) {
                busy.push_back(thread);
            }
        }
        if (busy.empty()) {
            break;
        }
        const std::size_t thread = busy[draws.Below(static_cast<unsigned>(busy.size()))];
        // A new call is drawn only after the thread's previous one is written out, so calls of one
        // thread never overlap. log.calls is thus in the order in which the calls start.
        if (pending[thread].empty()) {
            --left[thread];
            log.calls.push_back(DrawCall(draws, shape.variety));
            const std::vector<std::string> entries = EntriesOf(log.calls.back());
            pending[thread].assign(entries.begin(), entries.end());
            current[thread] = log.calls.size() - 1;
            atName[thread] = true;
        }
        // One to three lines in a row, fewer when the call ends first; the next call waits for
        // another turn.
        for (unsigned run = 1 + draws.Below(3); run > 0 && !pending[thread].empty(); --run) {
            std::string line = std::move(pending[thread].front());
            // Read and cleared before anything else, so that only the first line of a call counts
            // as its name.
            const bool name = atName[thread];
            atName[thread] = false;
            pending[thread].pop_front();
            if (addedLines > 0 && draws.OneIn(8)) {
                --addedLines;
                log.lines.push_back("a line that is not an entry");
            }
            if (name) {
                // Lines count from 1 and this one is not yet added, hence the + 1; a foreign line
                // put in just above is already counted. Names are neither cut nor damaged, so
                // every call keeps its start in the log.
                log.calls[current[thread]].nameLine = log.lines.size() + 1;
            } else if (lostEntries > 0 && draws.OneIn(8)) {
                --lostEntries;
                line = line.substr(0, 12);  // cut short: no entry any more
            } else if (damagedEntries > 0 && draws.OneIn(6) && Damaged(line) != line) {
                // The comparison comes last and keeps the count for lines that really change; a
                // text entry, for instance, has no value that Damaged replaces.
                --damagedEntries;
                line = Damaged(line);
            }
            log.lines.push_back(std::move(line));
        }
    }
    return log;
}

}  // namespace qrv::test
