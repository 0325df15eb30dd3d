// The names of the tests' limit parameters, as the limit table's keys end. String literals, so
// they exist before the library is attached and after it is detached.
#pragma once

#include <string_view>

namespace qrv::limit_names {

// Compression test: window of the difference of the two series' deviations, per cylinder.
inline constexpr std::string_view DeviTotLimCx_Min_CA = "DeviTotLimCx_Min_CA";
inline constexpr std::string_view DeviTotLimCx_Max_CA = "DeviTotLimCx_Max_CA";

// High-pressure test: upper limits of the Up values, windows of the Down values.
inline constexpr std::string_view TiUp1Max_CA = "TiUp1Max_CA";
inline constexpr std::string_view TiUp2Max_CA = "TiUp2Max_CA";
inline constexpr std::string_view TiUp3Max_CA = "TiUp3Max_CA";
inline constexpr std::string_view TiUp4Max_CA = "TiUp4Max_CA";
inline constexpr std::string_view TiDown5aMin_CA = "TiDown5aMin_CA";
inline constexpr std::string_view TiDown5aMax_CA = "TiDown5aMax_CA";
inline constexpr std::string_view TiDown5bMin_CA = "TiDown5bMin_CA";
inline constexpr std::string_view TiDown5bMax_CA = "TiDown5bMax_CA";
inline constexpr std::string_view TiDown5cMin_CA = "TiDown5cMin_CA";
inline constexpr std::string_view TiDown5cMax_CA = "TiDown5cMax_CA";

// Run-up test: window of each value's deviation from the mean of the other three.
inline constexpr std::string_view DeltaNx_Min_CA = "DeltaNx_Min_CA";
inline constexpr std::string_view DeltaNx_Max_CA = "DeltaNx_Max_CA";

}  // namespace qrv::limit_names
