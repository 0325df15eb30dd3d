// The room left on the disk of the test programs that link the nearly full disk
// (SetFreeSpaceForTesting): its file writes take from it and give back to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace qrv::test {

// How many of wanted bytes a write may put on disk now: all of them without a limit, else what is
// left of it (taken from it).
std::size_t TakeFreeSpace(std::size_t wanted);

// Whether a file of bytes fits what is left (taken from it when it does); always true without a
// limit.
bool TakeFreeSpaceForWhole(std::uint64_t bytes);

// What is left of the limit, or nothing without a limit.
std::optional<std::uint64_t> FreeSpaceLeft();

// Gives back the room of bytes that are no longer on disk (a write that did not go through, a file
// cut back, a copy removed); nothing without a limit.
void GiveBackFreeSpace(std::uint64_t bytes);

}  // namespace qrv::test
