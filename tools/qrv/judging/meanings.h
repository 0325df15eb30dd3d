// What a result code means for each test: the meaning in the test's description.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "judging/engine_kind.h"
#include "qrv/qrv.h"

namespace qrv::tool {

using Code = QrvResultCode;
constexpr Code kNoVerdictCode = QRV_NO_VERDICT;

// The meaning of a code of the test: its verdict, "no verdict" for 255, or a note that the test
// never gives that code.
std::string_view CodeMeaning(TestKind kind, Code code);

// The meaning, and for 255 the likely reason in this configuration: whether the library has
// limits for it at all.
std::string ExplainedMeaning(TestKind kind, Code code, const Configuration& configuration);

// "17 (0x11): cylinder 1 alone out of limits".
std::string DescribeCode(TestKind kind, Code code, const Configuration& configuration);

// "17 (0x11)".
std::string CodeNumbers(Code code);

}  // namespace qrv::tool
