// Hands the messages of the engine tests to the diagnostic log, at their own level.
#pragma once

#include <cstdint>

#include "core/engine_log.h"

namespace qrv {

class LoggerEngineLog final : public EngineLog {
  public:
    void Message(const char* text, std::int32_t level) override;
};

}  // namespace qrv
