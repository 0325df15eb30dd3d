// The abstract engine test: its limit table, the five test operations every test implements, and
// the fixed driver RunTest that runs them and condenses the outcome into the result code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine_log.h"
#include "core/limit_map.h"
#include "qrv/qrv.h"

namespace qrv {

// The result code of a test: 16 upwards for a verdict (each test's codes are named in qrv.h),
// kNoVerdict when none was produced.
using ResultCode = QrvResultCode;
constexpr ResultCode kNoVerdict = QRV_NO_VERDICT;

// Status of the test operations and of GetLimit.
constexpr std::int32_t kSuccess = 1;
constexpr std::int32_t kFailure = -1;

class C_QRV {
  public:
    virtual ~C_QRV() = default;
    C_QRV(const C_QRV&) = delete;
    C_QRV& operator=(const C_QRV&) = delete;

    virtual std::int32_t ProcessCalcul() = 0;
    virtual std::int32_t CheckLimits(const char* RefCalibration, const char* Vehicule, const char* ECU) = 0;
    virtual std::int32_t GetCode(std::uint8_t* code) = 0;
    virtual std::int32_t DecodeFrame(const std::uint8_t* frame, std::int32_t size) = 0;
    virtual void InitLimitTable() = 0;

    // Runs InitLimitTable, DecodeFrame, ProcessCalcul, CheckLimits and GetCode in this order and
    // returns the code that GetCode wrote; kNoVerdict when a pointer is null or a step fails.
    ResultCode RunTest(const std::uint8_t* frame, std::int32_t size, const void* Reserved,
                       const char* RefCalibration, const char* Vehicule, const char* ECU);

    // ECU + "_" + Vehicule + "_" + RefCalibration.
    static std::string MakeConfigPrefix(std::string_view ECU, std::string_view Vehicule,
                                        std::string_view RefCalibration);

    // Stores the limit of parameter name under prefix in value and returns kSuccess; kFailure
    // (value unchanged, table unchanged) when prefix or name is empty or the key is absent.
    std::int32_t GetLimit(std::string_view name, std::string_view prefix, std::int32_t& value) const;

    const LimitMap& GetLimitTable() const { return LimitTable; }

  protected:
    C_QRV() = default;

    // Acceptance limits by LimitKey (ConfigPrefix + "_" + parameter name).
    LimitMap LimitTable;
};

}  // namespace qrv
