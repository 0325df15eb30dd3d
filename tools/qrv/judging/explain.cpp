/*
 * Writes the heading, then lets ExplainTest, instantiated for the kind's test class, write the
 * rest and supply the returned code.
 */
#include "judging/explain.h"

#include "judging/each_test.h"
#include "judging/explain_report.h"

namespace qrv::tool {

Code Explain(TestKind kind, const Frame& frame, const Configuration& configuration, std::ostream& out) {
    WriteHeading(kind, configuration, frame, out);
    return WithTestClass<Code>(
        kind, [&]<class Test>() { return ExplainTest<Test>(kind, frame, configuration, out); });
}

}  // namespace qrv::tool
