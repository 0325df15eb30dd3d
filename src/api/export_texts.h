// The texts by which each test export names itself in the log: the entry that opens its call and
// its parameter error. The exports write them; the tool reads field logs by them.
#pragma once

namespace qrv {

struct TestExportTexts {
    const char* name;
    const char* parameterError;
};

inline constexpr TestExportTexts kCompressionExportTexts = {"fnGetCodeForQRVCompTestII",
                                                            "fnGetCodeForQRVCompTestII:Param Error"};
inline constexpr TestExportTexts kHighPressureExportTexts = {"fnGetCodeForQRVHighPressureTest",
                                                             "fnGetCodeForQRVHighPressureTest: Param Error"};
inline constexpr TestExportTexts kRunUpExportTexts = {"fnGetCodeForQRVRunUpTest",
                                                      "fnGetCodeForQRVRunUpTest:Param Error"};

}  // namespace qrv
