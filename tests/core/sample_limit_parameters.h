// Two limit parameter lists of the core tests' tables, with the names and values the compression
// and high-pressure tests look up: the core is tested on its own, without the engine's lists.
#pragma once

#include <array>

#include "core/configurations.h"

namespace qrv::test {

inline constexpr std::array<LimitParameter, 2> kTwoLimits = {
    {{"DeviTotLimCx_Min_CA", -7}, {"DeviTotLimCx_Max_CA", 100}}};

inline constexpr std::array<LimitParameter, 10> kTenLimits = {{{"TiUp1Max_CA", 300},
                                                               {"TiUp2Max_CA", 260},
                                                               {"TiUp3Max_CA", 240},
                                                               {"TiUp4Max_CA", 230},
                                                               {"TiDown5aMin_CA", 110},
                                                               {"TiDown5bMin_CA", 350},
                                                               {"TiDown5cMin_CA", 430},
                                                               {"TiDown5aMax_CA", 600},
                                                               {"TiDown5bMax_CA", 1860},
                                                               {"TiDown5cMax_CA", 3600}}};

}  // namespace qrv::test
