/*
 * Drives an engine test through the steps its derived class supplies, and looks up acceptance
 * limits by text key. A failing step ends the run, so later steps work only on what earlier ones
 * completed. GetLimit joins a configuration prefix, in the form MakeConfigPrefix builds, with a
 * parameter name and searches LimitTable, which InitLimitTable has to fill first.
 */
#include "core/c_qrv.h"

#include <array>
#include <cstring>

namespace qrv {

namespace {

// Keys up to this length are built without an allocation.
constexpr std::size_t kShortKeyLength = 64;

class DroppingEngineLog final : public EngineLog {
  public:
    void Message(const char*, std::int32_t) override {}
};

}  // namespace

EngineLog& SilentEngineLog() {
    static DroppingEngineLog log;
    return log;
}

ResultCode C_QRV::RunTest(const std::uint8_t* frame, std::int32_t size, const void* Reserved,
                          const char* RefCalibration, const char* Vehicule, const char* ECU) {
    // Stays the answer on each early return; GetCode's own status is not consulted, so this value
    // also stands if GetCode writes nothing.
    ResultCode code = kNoVerdict;
    // Reserved is only tested for null; size goes unchecked to DecodeFrame.
    if (frame == nullptr || Reserved == nullptr || RefCalibration == nullptr || Vehicule == nullptr ||
        ECU == nullptr) {
        return code;
    }
    InitLimitTable();
    if (DecodeFrame(frame, size) != kSuccess) {
        return code;
    }
    if (ProcessCalcul() != kSuccess) {
        return code;
    }
    if (CheckLimits(RefCalibration, Vehicule, ECU) != kSuccess) {
        return code;
    }
    GetCode(&code);
    return code;
}

std::string C_QRV::MakeConfigPrefix(std::string_view ECU, std::string_view Vehicule,
                                    std::string_view RefCalibration) {
    std::string prefix;
    // The 2 counts the separators: KR5M, P12 and 01 give KR5M_P12_01, 4 + 3 + 2 + 2 = 11
    // characters.
    prefix.reserve(ECU.size() + Vehicule.size() + RefCalibration.size() + 2);
    prefix.append(ECU).append(1, '_').append(Vehicule).append(1, '_').append(RefCalibration);
    return prefix;
}

std::int32_t C_QRV::GetLimit(std::string_view name, std::string_view prefix, std::int32_t& value) const {
    if (prefix.empty() || name.empty()) {
        return kFailure;
    }
    // The LimitKey prefix + "_" + name, on the stack when it is no longer than the keys of the
    // supported configurations are.
    std::array<char, kShortKeyLength> shortKey;
    std::string longKey;
    const std::size_t length = prefix.size() + 1 + name.size();
    char* key = shortKey.data();
    // A 64-character key still fits the stack array; 65 takes the string.
    if (length > shortKey.size()) {
        longKey.resize(length);
        key = longKey.data();
    }
    std::memcpy(key, prefix.data(), prefix.size());
    key[prefix.size()] = '_';
    std::memcpy(key + prefix.size() + 1, name.data(), name.size());

    // The view carries the length, so the key needs no terminator and the array's unwritten tail
    // is never read.
    const auto entry = LimitTable.find(std::string_view(key, length));
    if (entry == LimitTable.end()) {
        return kFailure;
    }
    value = entry->second;
    return kSuccess;
}

}  // namespace qrv
