// The rule of what may be one of the log's files, with what either system tells of a file, on both
// builds: a regular file with one name, never a link, a directory, a device or a second name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/own_file_rule.h"

namespace qrv::platform {
namespace {

constexpr std::uint32_t kNormal = 0x80;
constexpr std::uint32_t kArchive = 0x20;
constexpr std::uint32_t kReadOnly = 0x01;

struct WindowsCase {
    const char* label;
    std::uint32_t attributes;
    std::uint32_t links;
    bool onDisk;
    bool own;
};

class WindowsFiles : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(WindowsFiles, AreTheLibrarysOwnOnlyAsPlainFilesWithOneName) {
    const WindowsCase& row = GetParam();
    EXPECT_EQ(IsOwnLogFile(FileFoundOnWindows(row.attributes, row.links, row.onDisk)), row.own);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, WindowsFiles,
    ::testing::Values(
        WindowsCase{"Normal", kNormal, 1, true, true}, WindowsCase{"Archive", kArchive, 1, true, true},
        // Read-only is the rotation's concern (it may not replace such a file), not the rule's.
        WindowsCase{"ReadOnly", kArchive | kReadOnly, 1, true, true},
        WindowsCase{"TwoNames", kArchive, 2, true, false},
        WindowsCase{"ManyNames", kArchive, 1023, true, false},
        WindowsCase{"NoName", kArchive, 0, true, false},
        WindowsCase{"SymbolicLinkToAFile", kArchive | kWindowsReparsePointAttribute, 1, true, false},
        WindowsCase{"Junction", kWindowsDirectoryAttribute | kWindowsReparsePointAttribute, 1, true, false},
        WindowsCase{"Directory", kWindowsDirectoryAttribute, 1, true, false},
        WindowsCase{"Device", kWindowsDeviceAttribute, 1, true, false},
        WindowsCase{"PipeOrConsole", kNormal, 1, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

struct FoundCase {
    const char* label;
    FileFound file;
    bool own;
};

class FoundFiles : public ::testing::TestWithParam<FoundCase> {};

TEST_P(FoundFiles, AreTheLibrarysOwnOnlyAsRegularFilesWithOneName) {
    EXPECT_EQ(IsOwnLogFile(GetParam().file), GetParam().own);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FoundFiles,
                         ::testing::Values(FoundCase{"RegularFile", {true, false, 1}, true},
                                           FoundCase{"HardLinked", {true, false, 2}, false},
                                           FoundCase{"SymbolicLink", {false, true, 1}, false},
                                           FoundCase{"Other", {false, false, 1}, false}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qrv::platform
