// Holds off the calling thread's cancellation from its construction to its destruction: an export
// call, the load step or the unload step runs to its end on the host's thread (see
// platform::HoldOffCancellation).
#pragma once

#include "platform/platform.h"

namespace qrv {

class CancellationHold {
  public:
    CancellationHold() noexcept : previous_(platform::HoldOffCancellation()) {}
    ~CancellationHold() { platform::RestoreCancellation(previous_); }
    CancellationHold(const CancellationHold&) = delete;
    CancellationHold& operator=(const CancellationHold&) = delete;

  private:
    platform::CancellationState previous_;
};

}  // namespace qrv
