// One call as one reading of the log has it: where it stands in its entries, and what it was given
// there. Readings whose calls stand alike (the same test, position and which arguments were given)
// can take the same entries from then on, whatever the values: they are kept as one, and a value
// on which they differ is marked as such.
#pragma once

#include <array>
#include <cstdint>

#include "logs/call_positions.h"
#include "logs/logged_call.h"

namespace qrv::tool::assembly {

struct CallState {
    // What decides which entries the call can take next.
    enum Flag : std::uint8_t {
        kHasFrame = 1,
        kSizeFits = 2,  // the size is the test's frame size (or lost with its entry)
        kHasCalibration = 4,
        kHasVehicle = 8,
        kHasEcu = 16,
    };
    // The values on which readings kept as one differ.
    enum Differs : std::uint8_t {
        kFrameDiffers = 1,
        kSizeDiffers = 2,
        kCalibrationDiffers = 4,
        kVehicleDiffers = 8,
        kEcuDiffers = 16,
    };
    // How the call ended, one bit each.
    enum End : std::uint8_t { kReturnValue = 1, kParameterError = 2 };

    std::uint32_t call = 0;  // which call (the index of its record)
    TestKind test = TestKind::Compression;
    std::uint8_t position = kName;
    std::uint8_t frameCount = 0;  // the bytes its frame entry lists, until its size is taken
    std::uint8_t flags = 0;
    std::uint8_t differs = 0;
    std::uint8_t ends = 0;
    std::uint8_t age = 0;     // once ended: the entries taken since in its reading
    std::uint32_t frame = 0;  // the values' numbers (ValuePool); 0: none given
    std::int32_t size = 0;
    std::array<std::uint32_t, 3> texts{};  // RefCalibration, Vehicule, ECU
    CodeSet codes;                         // of its end

    // What decides the entries it can take next, as one number: equal for states of one call that
    // stand alike.
    std::uint32_t Standing() const;

    bool Accepts(const CallEntry& entry) const;
    void Apply(const CallEntry& entry);
    // The call of another reading that stands alike, kept as one with this.
    void Merge(const CallState& alike);
    // Whether the call has taken an entry of that position (or passed it, for the name).
    bool Took(std::uint8_t position) const;
    bool Open() const { return position != kEnd; }
};

}  // namespace qrv::tool::assembly
