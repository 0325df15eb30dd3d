// The one way the engine reports anything: a short fixed message at a log level. The library
// plugs the diagnostic log in behind it; the engine's own tests plug in a recorder.
#pragma once

#include <cstdint>

#include "support/log_level_numbers.h"

namespace qrv {

class EngineLog {
  public:
    virtual void Message(const char* text, std::int32_t level) = 0;

  protected:
    ~EngineLog() = default;
};

// An EngineLog that drops every message.
EngineLog& SilentEngineLog();

}  // namespace qrv
