// The configurations whose limits are built into the library: the engine/vehicle pairs, the same
// for every test, each supported with every calibration reference of the test. A pair is added
// with its line below, nothing else: the list's size follows from it, and the tests, the tool and
// the docs' checks count from it. The order of the lists carries no meaning: each test's limit
// table is sorted when the library is compiled (limit_image.h), and a pair, calibration or
// parameter listed twice stops the build.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qrv {

struct EngineVehiclePair {
    std::string_view ecu;
    std::string_view vehicle;
};

inline constexpr auto kSupportedPairs = std::to_array<EngineVehiclePair>({
    // clang-format off
    {"KR5M", "P12"},
    {"KR5M", "P16"},
    {"KR5M", "P19"},
    {"KR5M", "P3"},
    {"KR5M", "W2"},
    {"KR5M", "Q8"},
    {"KR5M", "Q6"},
    {"KR5M", "P5"},
    {"KR5M", "N14"},
    {"KR5M", "N25"},
    {"KR5M", "W62"},
    {"KR5M", "Q23"},
    {"KR5M", "P35"},
    {"KR5M", "W81"},
    {"KR5M", "W84"},
    {"KR5M", "V22"},
    {"KR5M", "N37"},
    {"KR5M", "J1"},
    {"KR5M", "Q4"},
    {"KR5M", "N48"},
    {"KR5M", "P27"},
    {"KR3L", "W9"},
    {"KR3L", "P12"},
    {"KR3L", "P16"},
    {"KR3L", "P3"},
    {"KR3L", "P5"},
    {"KR5N", "Q6"},
    {"KR5N", "N37"},
    {"KR5XT", "H5"},
    // clang-format on
});

// The lists of calibration references that the tests' descriptions take.
inline constexpr std::array<std::string_view, 4> kCalibrationsOneToFour = {"01", "02", "03", "04"};
inline constexpr std::array<std::string_view, 3> kCalibrationsOneToThree = {"01", "02", "03"};

// A limit parameter of a test and its value, the same in every supported configuration.
struct LimitParameter {
    std::string_view name;
    std::int32_t value;
};

}  // namespace qrv
