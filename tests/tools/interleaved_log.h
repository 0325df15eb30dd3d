// Logs as several host threads write them at once, made here line by line with the library's own
// entry texts, together with the calls that wrote them: to prove that the replay's reading of a
// log never gives a call a value that is not its own, whatever the interleaving. The draws come
// from a seeded generator (the unit tests) or from a fuzzer's input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qrv::test {

// Numbers drawn from a seeded generator, or from bytes (then zeros once they run out).
class Draws {
  public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}
    Draws(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // A number from 0 to bound - 1 (bound from 1 to 256).
    unsigned Below(unsigned bound);
    bool OneIn(unsigned chances) { return Below(chances) == 0; }

  private:
    std::uint64_t state_ = 0;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// A call as its thread made it. test: 0 compression, 1 high-pressure, 2 run-up.
struct WrittenCall {
    int test = 0;
    std::optional<std::vector<std::uint8_t>> frame;  // none: a null frame
    std::int32_t size = 0;
    std::array<std::optional<std::string>, 3> texts;  // RefCalibration, Vehicule, ECU; none: null
    bool refused = false;                             // the export's parameter error ends it
    std::uint8_t code = 0;                            // its ReturnValue, or 255 when refused
    std::size_t nameLine = 0;                         // counted from 1; 0: that line is lost
};

struct LogShape {
    int threads = 2;
    int calls = 20;
    // Lines that are not entries, added (nothing is lost), replacing an entry other than a name
    // (that entry is lost), and entries of a call damaged in their value.
    int addedLines = 0;
    int lostEntries = 0;
    int damagedEntries = 0;
    // How alike the calls are: the fewer, the more texts and frames they share.
    unsigned variety = 3;
};

struct InterleavedLog {
    std::vector<std::string> lines;  // without line ends
    std::vector<WrittenCall> calls;  // in the order of their names
};

InterleavedLog MakeInterleavedLog(Draws& draws, const LogShape& shape);

// The entry lines of the call, in the order its export writes them, at that time.
std::vector<std::string> WrittenEntries(const WrittenCall& call,
                                        const std::string& time = "05/04/2017 09:03:07");

// "05/04/2017 09:03:07 - INFO_LOG_LEVEL - " and the text.
std::string EntryLine(const std::string& text, bool error = false,
                      const std::string& time = "05/04/2017 09:03:07");

}  // namespace qrv::test
