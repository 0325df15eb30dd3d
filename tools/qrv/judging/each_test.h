// The engine test class of a TestKind, for what the tool does with a test's own object (explain,
// its figures): a table made from the engine's list of tests, so that it covers every test.
#pragma once

#include <cstddef>
#include <utility>

#include "engine_tests/engine_tests.h"
#include "judging/engine_kind.h"

namespace qrv::tool {

namespace each_test {

template <typename... Tests>
struct ClassTable {
    // visitor.template operator()<Test>() for the index-th test of Tests.
    template <typename Result, typename Visitor>
    static Result Visit(std::size_t index, Visitor& visitor) {
        using Entry = Result (*)(Visitor&);
        static constexpr Entry kEntries[] = {
            [](Visitor& each) -> Result { return each.template operator()<Tests>(); }...};
        return kEntries[index](visitor);
    }
};

}  // namespace each_test

// The result of visitor.template operator()<Test>() for the class Test of kind, as in
//   WithTestClass<Code>(kind, [&]<class Test>() { ... });
template <typename Result, typename Visitor>
Result WithTestClass(TestKind kind, Visitor&& visitor) {
    return EngineTests::Apply<each_test::ClassTable>::template Visit<Result>(static_cast<std::size_t>(kind),
                                                                             visitor);
}

}  // namespace qrv::tool
