// Test names made of the names of the cases in a table, so that a case keeps its name when rows
// are added or moved: letters and digits are kept, each run of other characters becomes "_".
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace qrv::test {

inline std::string TestNameOf(std::string_view text) {
    std::string name;
    bool separated = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
            separated = false;
        } else if (!separated) {
            name += '_';
            separated = true;
        }
    }
    return name.empty() ? "_" : name;
}

// Words as one name, each word capitalised: "high-pressure" gives "HighPressure".
inline std::string CamelCaseOf(std::string_view words) {
    std::string name;
    bool wordStart = true;
    for (const char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name.empty() ? "_" : name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases with a member name.
struct CaseNames {
    template <typename ParamInfo>
    std::string operator()(const ParamInfo& info) const {
        return TestNameOf(info.param.name);
    }
};

}  // namespace qrv::test
