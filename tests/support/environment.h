// The process's environment variables, which the child processes that it starts inherit.
#pragma once

#include <string>

namespace qrv::test {

// Sets name to value; an empty value removes the variable.
void SetEnvironmentValue(const std::string& name, const std::string& value);

}  // namespace qrv::test
