// The room left for the seam's writes: the whole file system's, unless a test has set a limit
// (SetFreeSpaceForTesting) to play a nearly full disk on both sides of the seam.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qrv::platform {

// How many of wanted bytes a write may put on disk now: all of them unless a test set a limit,
// else what is left of it (taken from it).
std::size_t TakeFreeSpace(std::size_t wanted);

// Whether a file of bytes fits what a test left (taken from it when it does); always true without
// a limit.
bool TakeFreeSpaceForWhole(std::uint64_t bytes);

// Gives back what a write took that was undone (a line cut off again, a copy removed), as the
// file system frees it; nothing without a limit.
void GiveBackFreeSpace(std::uint64_t bytes);

// Whether a test has set a limit.
bool FreeSpaceIsLimited();

}  // namespace qrv::platform
