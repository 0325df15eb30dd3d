#include <windows.h>

#include <cstdlib>

#include "environment.h"

namespace qrv::test {

// Both the process's block (inherited by CreateProcess) and the C runtime's copy (getenv).
void SetEnvironmentValue(const std::string& name, const std::string& value) {
    SetEnvironmentVariableA(name.c_str(), value.empty() ? nullptr : value.c_str());
    _putenv((name + "=" + value).c_str());
}

}  // namespace qrv::test
