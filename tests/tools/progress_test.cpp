// The progress line of long batch runs: shown only on a terminal, and removed again.
#include <gtest/gtest.h>

#include <sstream>

#include "outputs/progress.h"

namespace qrv::tool {
namespace {

TEST(ProgressLine, CountsRowsEverySoOftenAndClearsItself) {
    std::ostringstream out;
    {
        ProgressLine progress(out, true);
        for (long rows = 1; rows <= 500; ++rows) {
            progress.Update(rows);
        }
    }
    const std::string text = out.str();
    EXPECT_NE(text.find("\rqrv batch: 250 rows"), std::string::npos) << text;
    EXPECT_NE(text.find("\rqrv batch: 500 rows"), std::string::npos) << text;
    EXPECT_EQ(text.find("qrv batch: 251 rows"), std::string::npos) << text;
    // Ends on a blanked line, so what follows starts at its beginning.
    EXPECT_EQ(text.back(), '\r');
}

TEST(ProgressLine, WritesNothingWhenNotOnATerminal) {
    std::ostringstream out;
    {
        ProgressLine progress(out, false);
        for (long rows = 1; rows <= 1000; ++rows) {
            progress.Update(rows);
        }
        progress.Clear();
    }
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace qrv::tool
