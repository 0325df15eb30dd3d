/*
 * Sets a variable of this process, replacing an earlier value; an empty value removes the
 * variable.
 */
#include <cstdlib>

#include "environment.h"

namespace qrv::test {

void SetEnvironmentValue(const std::string& name, const std::string& value) {
    if (value.empty()) {
        unsetenv(name.c_str());
    } else {
        setenv(name.c_str(), value.c_str(), 1);
    }
}

}  // namespace qrv::test
