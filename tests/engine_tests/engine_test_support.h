// What the tables of the engine tests share: a log that records the engine's messages, frames
// written field by field, one run through the driver, and the check of the unread bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/c_qrv.h"
#include "core/engine_log.h"

namespace qrv::test {

class RecordingEngineLog final : public EngineLog {
  public:
    struct Entry {
        std::string text;
        std::int32_t level;
    };
    void Message(const char* text, std::int32_t level) override { entries.push_back({text, level}); }
    std::size_t Count(std::string_view text, std::int32_t level) const {
        std::size_t count = 0;
        for (const Entry& entry : entries) {
            count += entry.text == text && entry.level == level ? 1 : 0;
        }
        return count;
    }
    std::vector<Entry> entries;
};

struct Configuration {
    const char* RefCalibration;
    const char* Vehicule;
    const char* ECU;
};
inline constexpr Configuration kSupported = {"01", "P12", "KR5M"};

using Frame = std::vector<std::uint8_t>;

inline void PutBigEndian16(Frame& frame, std::size_t at, std::uint32_t value) {
    frame.at(at) = static_cast<std::uint8_t>(value >> 8);
    frame.at(at + 1) = static_cast<std::uint8_t>(value);
}

inline void PutBigEndian32(Frame& frame, std::size_t at, std::uint32_t value) {
    PutBigEndian16(frame, at, value >> 16);
    PutBigEndian16(frame, at + 2, value & 0xFFFFu);
}

// The bytes first to last, both included, of each range.
inline std::vector<std::size_t> Bytes(std::initializer_list<std::pair<std::size_t, std::size_t>> ranges) {
    std::vector<std::size_t> bytes;
    for (const auto& [first, last] : ranges) {
        for (std::size_t at = first; at <= last; ++at) {
            bytes.push_back(at);
        }
    }
    return bytes;
}

inline ResultCode Run(C_QRV& test, const Frame& frame, const Configuration& c = kSupported) {
    static const int reserved = 0;
    return test.RunTest(frame.data(), static_cast<std::int32_t>(frame.size()), &reserved, c.RefCalibration,
                        c.Vehicule, c.ECU);
}

// Gives each unread byte in turn random values, keeping them, so the frame ends with every unread
// byte random; the code stays the frame's own throughout.
template <typename EngineTest>
void ExpectUnreadBytesChangeNothing(Frame frame, const std::vector<std::size_t>& unread) {
    EngineTest original;
    const ResultCode expected = Run(original, frame);
    std::mt19937 random(0x51C0FFEE);
    for (const std::size_t at : unread) {
        for (int i = 0; i < 4; ++i) {
            frame.at(at) = static_cast<std::uint8_t>(random());
            EngineTest test;
            ASSERT_EQ(Run(test, frame), expected) << "byte " << at << " set to " << int{frame[at]};
        }
    }
}

}  // namespace qrv::test
