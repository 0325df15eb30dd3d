// The engine tests of the list (engine_test_list.h) as C++ sees them: their types, their
// descriptions, and the checks, made when the library is compiled, that each description is sound
// and that the tests keep apart. Whatever must cover every test (the exports, the tool's list of
// tests, the tests of the limit images, the benchmarks) takes its count and its types from here.
#pragma once

#include <array>
#include <cstddef>

#include "engine_tests/engine_test_checks.h"
#include "engine_tests/engine_test_description.h"
#include "engine_tests/engine_test_list.h"

namespace qrv {

template <typename... Tests>
struct EngineTestList {
    static constexpr std::size_t kCount = sizeof...(Tests);

    // The list's types as the arguments of another template (a list of test types, a tuple).
    template <template <typename...> class Into>
    using Apply = Into<Tests...>;

    // The description of each test, in the list's order.
    static constexpr std::array<const EngineTestDescription*, kCount> kDescriptions = {
        &Tests::kDescription...};
};

namespace engine_test_list {

template <typename First, typename... Tests>
struct WithoutFirst {
    using type = EngineTestList<Tests...>;
};

// Each line of the list stated with the same export and ordinal as the class's description.
#define QRV_CHECK_LIST_LINE(Class, Export, Ordinal)                                                          \
    static_assert(Class::kDescription.exportFunction.name == #Export,                                        \
                  "the line of " #Class " in engine_test_list.h names another export than its description"); \
    static_assert(Class::kDescription.exportFunction.ordinal == (Ordinal),                                   \
                  "the line of " #Class                                                                      \
                  " in engine_test_list.h gives another ordinal than its description");                      \
    static_assert(engine_test_checks::SoundTest<Class>::kChecked);
QRV_ENGINE_TESTS(QRV_CHECK_LIST_LINE)
#undef QRV_CHECK_LIST_LINE

}  // namespace engine_test_list

#define QRV_ENGINE_TEST_TYPE(Class, Export, Ordinal) , Class
using EngineTests = engine_test_list::WithoutFirst<void QRV_ENGINE_TESTS(QRV_ENGINE_TEST_TYPE)>::type;
#undef QRV_ENGINE_TEST_TYPE

inline constexpr std::size_t kEngineTestCount = EngineTests::kCount;
// Every test's description, in the order of the list.
inline constexpr std::array<const EngineTestDescription*, kEngineTestCount> kEngineTestDescriptions =
    EngineTests::kDescriptions;

static_assert(engine_test_checks::TestsKeepApart(kEngineTestDescriptions, QRV_VERSION_EXPORT_ORDINAL),
              "two engine tests share a command name, an export name or an ordinal (or take fnGetVersion's)");

}  // namespace qrv
