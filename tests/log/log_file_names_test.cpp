// Names of the log file, the ini file and the numbered copies.
#include <gtest/gtest.h>

#include <string>

#include "log/log_file_names.h"

namespace qrv {
namespace {

// The number is an int and may have more than one digit; it is written without padding.
struct CopyNameCase {
    const char* path;
    int number;
    const char* copy;
};

// The backslash paths are handled as plain text, so the rows hold on every platform. A path
// without a dot gets the number at its end: "log" and 5 give "log5".
const CopyNameCase kCopyNameCases[] = {
    {"C:\\Tools\\Plugins\\log.txt", 2, "C:\\Tools\\Plugins\\log2.txt"},
    {"C:\\Tools\\Plugins\\log.txt", 10, "C:\\Tools\\Plugins\\log10.txt"},
    {"/opt/qrv/log.txt", 99, "/opt/qrv/log99.txt"},
    {"log.txt", 3, "log3.txt"},
    {"C:\\v1.2\\log.txt", 2, "C:\\v1.2\\log2.txt"},
    {"C:\\v1.2\\log", 2, "C:\\v12.2\\log"},  // the last dot of the whole path
    {"log.old.txt", 4, "log.old4.txt"},
    {"log", 5, "log5"},
};

class LogCopyName : public testing::TestWithParam<CopyNameCase> {};

// Only the name is worked out; none of these paths has to exist.
TEST_P(LogCopyName, PutsTheNumberBeforeTheLastDot) {
    EXPECT_EQ(LogCopyPath(GetParam().path, GetParam().number), GetParam().copy);
}

INSTANTIATE_TEST_SUITE_P(Paths, LogCopyName, testing::ValuesIn(kCopyNameCases));

// The file name is joined directly to the directory, which must therefore bring its own trailing
// separator. An empty directory gives the bare name, relative to the current directory.
TEST(LogFileNames, LieInTheGivenDirectory) {
    EXPECT_EQ(LogFilePathIn("C:\\Tools\\Plugins\\"), "C:\\Tools\\Plugins\\log.txt");
    EXPECT_EQ(IniFilePathIn("C:\\Tools\\Plugins\\"), "C:\\Tools\\Plugins\\QRV_vc80.ini");
    EXPECT_EQ(LogFilePathIn(""), "log.txt");
    EXPECT_EQ(IniFilePathIn(""), "QRV_vc80.ini");
}

}  // namespace
}  // namespace qrv
