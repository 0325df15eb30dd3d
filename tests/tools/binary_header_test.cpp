// What a file's first bytes say it is, and the message of a failed load: a library of the other
// bitness or system names both sides and the qrv to use; a file that is no library says so.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "library/binary_header.h"
#include "test_paths.h"

namespace qrv::tool {
namespace {

// ---- Headers made for the cases ---------------------------------------------------------------

void Put(std::string& bytes, std::size_t offset, std::uint32_t value, std::size_t size,
         bool bigEndian = false) {
    // Grows the text only when the field would pass its end, with zeros up to the field, and never
    // shortens it, so fields can be written in any order and over bytes already there.
    if (bytes.size() < offset + size) {
        bytes.resize(offset + size, '\0');
    }
    // Little-endian puts the lowest byte first: 0x8664 in two bytes becomes 64 86. Big-endian
    // turns the shifts round: 21 in two bytes has shifts 8 and 0 and becomes 00 15. The size must
    // not pass 4, the width of value.
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t shift = 8 * (bigEndian ? size - 1 - i : i);
        bytes[offset + i] = static_cast<char>((value >> shift) & 0xff);
    }
}

// Machine numbers of the PE file header. ELF numbers its machines differently (3 for x86, 62 for
// x86-64), so a machine means something only together with the format.
constexpr std::uint16_t kI386 = 0x014c;
constexpr std::uint16_t kAmd64 = 0x8664;
constexpr std::uint16_t kArm64 = 0xaa64;

// "MZ", e_lfanew, "PE\0\0", the file header and the optional header's magic (0: cut off there).
std::string PeHead(std::uint16_t machine, std::uint16_t magic, bool dll, std::uint32_t peOffset = 0x80) {
    // peOffset has to be at least 0x40: the signature is appended at the end of these zeros, and a
    // shorter text would be grown by the write at 0x3c, which moves the signature away from the
    // offset stored there.
    std::string bytes(peOffset, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    Put(bytes, 0x3c, peOffset, 4);
    // The length is given because the literal holds zero bytes; without it the string would end
    // after "PE" and the signature would be two bytes short.
    bytes += std::string("PE\0\0", 4);
    // The file header follows the four signature bytes. With the default offset of 0x80 the
    // machine stands at 0x84, the optional header's size at 0x94 and the characteristics at 0x96.
    Put(bytes, peOffset + 4, machine, 2);
    // A size of 0 says that no optional header follows, which agrees with the head ending there
    // when magic is 0.
    Put(bytes, peOffset + 4 + 16, magic != 0 ? 0xe0 : 0, 2);
    // The two values differ in bit 0x2000 alone, the one that marks a DLL.
    Put(bytes, peOffset + 4 + 18, dll ? 0x2022 : 0x0022, 2);
    if (magic != 0) {
        // The magic comes right after the 20 bytes of the file header, at 0x98 by default, and is
        // the last thing written: 0x10b is the 32-bit form, 0x20b the 64-bit one.
        Put(bytes, peOffset + 4 + 20, magic, 2);
    }
    return bytes;
}

// A DOS header alone, whose e_lfanew points at offset.
std::string DosHeadPointingAt(std::uint32_t offset) {
    // 0x40 bytes are just enough to hold the offset field, which takes the last four of them.
    std::string bytes(0x40, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    Put(bytes, 0x3c, offset, 4);
    return bytes;
}

// e_ident with its class and byte order, then e_type and e_machine in that byte order.
std::string ElfHead(int elfClass, int byteOrder, std::uint16_t type, std::uint16_t machine) {
    // The literal is split because E is a hexadecimal digit: written as one, the escape would run
    // on into it and no longer mean the single byte 7f.
    std::string bytes = std::string(
        "\x7f"
        "ELF",
        4);
    // Class 1 is 32-bit and 2 is 64-bit; byte order 1 is little-endian and 2 is big-endian. Both
    // are single bytes, so they can be read before the byte order is known.
    bytes += static_cast<char>(elfClass);
    bytes += static_cast<char>(byteOrder);
    bytes += '\x01';
    // e_ident takes 16 bytes, so e_type starts at 16 and e_machine at 18 in both classes.
    bytes.resize(16, '\0');
    Put(bytes, 16, type, 2, byteOrder == 2);
    Put(bytes, 18, machine, 2, byteOrder == 2);
    // 64 bytes is the full header of the 64-bit class and more than the 32-bit one needs, so a
    // head is too short only where a case cuts it.
    bytes.resize(64, '\0');
    return bytes;
}

// Values of e_type. A position-independent executable carries 3 as well, so e_type alone does not
// tell it from a library.
constexpr std::uint16_t kSharedObject = 3;
constexpr std::uint16_t kExecutable = 2;

// ---- Identification ---------------------------------------------------------------------------

struct HeadCase {
    const char* name;
    std::string head;
    BinaryFormat format;
    // 0 when the width is not known, as for a PE file with an unknown machine and no optional
    // header; the description then leaves the width out.
    int bits;
    // The number as it stands in the header, kept even when it has no name: 0x1234 is described as
    // "machine 0x1234".
    std::uint16_t machine;
    bool library;
    const char* description;
};

void PrintTo(const HeadCase& c, std::ostream* os) {
    *os << c.name;
}

class Heads : public ::testing::TestWithParam<HeadCase> {};

// The description is made from the identified kind alone, so a wrong field usually shows up in the
// text too; the separate checks tell which field it was.
TEST_P(Heads, AreIdentifiedAndDescribed) {
    const HeadCase& c = GetParam();
    const BinaryKind kind = IdentifyBinary(c.head);
    EXPECT_EQ(kind.format, c.format);
    EXPECT_EQ(kind.bits, c.bits);
    EXPECT_EQ(kind.machine, c.machine);
    EXPECT_EQ(kind.library, c.library);
    EXPECT_EQ(DescribeBinary(kind), c.description);
}

// Meant for sizes below the length of the text; a larger one would add zero bytes instead of
// cutting.
std::string Cut(std::string bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// The odd heads mark the limits. Without an optional header the width comes from the machine. A
// cut at 0x90 keeps the signature and machine but not the whole file header, and a cut at 19
// splits e_machine; both are Unknown. The offset 0xfffffff0 plus the 24 bytes of signature and
// file header wraps to 8 in 32 bits, so a bounds check done that way would wrongly pass. "MZ" at
// the start of a short text does not make it a program.
INSTANTIATE_TEST_SUITE_P(
    Files, Heads,
    ::testing::Values(
        HeadCase{"pe32_dll", PeHead(kI386, 0x10b, true), BinaryFormat::Windows, 32, kI386, true,
                 "a 32-bit Windows DLL (x86)"},
        HeadCase{"pe64_dll", PeHead(kAmd64, 0x20b, true), BinaryFormat::Windows, 64, kAmd64, true,
                 "a 64-bit Windows DLL (x86-64)"},
        HeadCase{"pe64_program", PeHead(kAmd64, 0x20b, false), BinaryFormat::Windows, 64, kAmd64, false,
                 "a 64-bit Windows program (x86-64)"},
        HeadCase{"pe_arm64_dll", PeHead(kArm64, 0x20b, true), BinaryFormat::Windows, 64, kArm64, true,
                 "a 64-bit Windows DLL (ARM64)"},
        HeadCase{"pe_without_optional_header", PeHead(kI386, 0, true), BinaryFormat::Windows, 32, kI386, true,
                 "a 32-bit Windows DLL (x86)"},
        HeadCase{"pe_unknown_machine", PeHead(0x1234, 0, true), BinaryFormat::Windows, 0, 0x1234, true,
                 "a Windows DLL (machine 0x1234)"},
        HeadCase{"pe_header_far_in", PeHead(kAmd64, 0x20b, true, 0x8000), BinaryFormat::Windows, 64, kAmd64,
                 true, "a 64-bit Windows DLL (x86-64)"},
        HeadCase{"pe_header_cut_off", Cut(PeHead(kAmd64, 0x20b, true), 0x90), BinaryFormat::Unknown, 0, 0,
                 false, "a file that is neither a Windows (PE) nor an ELF file"},
        HeadCase{"pe_offset_beyond_the_file", DosHeadPointingAt(0xfffffff0u), BinaryFormat::Unknown, 0, 0,
                 false, "a file that is neither a Windows (PE) nor an ELF file"},
        HeadCase{"dos_program_without_pe", Cut(PeHead(kI386, 0x10b, true), 0x80) + "NE\0\0",
                 BinaryFormat::Unknown, 0, 0, false, "a file that is neither a Windows (PE) nor an ELF file"},
        HeadCase{"elf64_x86_64_library", ElfHead(2, 1, kSharedObject, 62), BinaryFormat::Elf, 64, 62, true,
                 "a 64-bit ELF shared library (x86-64)"},
        HeadCase{"elf32_x86_library", ElfHead(1, 1, kSharedObject, 3), BinaryFormat::Elf, 32, 3, true,
                 "a 32-bit ELF shared library (x86)"},
        HeadCase{"elf64_aarch64_library", ElfHead(2, 1, kSharedObject, 183), BinaryFormat::Elf, 64, 183, true,
                 "a 64-bit ELF shared library (AArch64)"},
        HeadCase{"elf64_big_endian", ElfHead(2, 2, kSharedObject, 21), BinaryFormat::Elf, 64, 21, true,
                 "a 64-bit ELF shared library (PowerPC64)"},
        HeadCase{"elf_executable", ElfHead(2, 1, kExecutable, 62), BinaryFormat::Elf, 64, 62, false,
                 "a 64-bit ELF file that is no shared library (x86-64)"},
        HeadCase{"elf_unknown_class", ElfHead(3, 1, kSharedObject, 62), BinaryFormat::Unknown, 0, 0, false,
                 "a file that is neither a Windows (PE) nor an ELF file"},
        HeadCase{"elf_cut_off", Cut(ElfHead(2, 1, kSharedObject, 62), 19), BinaryFormat::Unknown, 0, 0, false,
                 "a file that is neither a Windows (PE) nor an ELF file"},
        HeadCase{"empty", "", BinaryFormat::Empty, 0, 0, false, "an empty file"},
        HeadCase{"text", "# High-pressure test frame\r\n00 00 1e\t00\n", BinaryFormat::Text, 0, 0, false,
                 "a text file"},
        HeadCase{"text_starting_with_mz", "MZ is not enough\n", BinaryFormat::Text, 0, 0, false,
                 "a text file"},
        HeadCase{"binary_bytes", std::string("\x01\x02\x00\xff", 4), BinaryFormat::Unknown, 0, 0, false,
                 "a file that is neither a Windows (PE) nor an ELF file"}));

// ---- Messages of a failed load ----------------------------------------------------------------

const BinaryKind kWindows32Tool{BinaryFormat::Windows, 32, kI386, false};
const BinaryKind kWindows64Tool{BinaryFormat::Windows, 64, kAmd64, false};
// The library flag is true here, yet the expected messages call this tool a Linux program, so
// their wording for the tool cannot rest on that flag.
const BinaryKind kLinuxTool{BinaryFormat::Elf, 64, 62, true};  // a position-independent executable

// The whole message is compared, unlike a part of it, so a change of wording in LoadFailureMessage
// has to be made in these rows too.
struct FailureCase {
    const char* name;
    BinaryKind library;
    // The kind of the running qrv; a default-made one, written {}, stands for a kind that could
    // not be found out.
    BinaryKind tool;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadFailures : public ::testing::TestWithParam<FailureCase> {};

// Path and system reason are the same in each row, so the text shows where the reason is passed
// on: for an unreadable file, for a file of the tool's own target, and for a library when the
// tool's kind is unknown. Where the kinds explain the failure, it is left out.
TEST_P(LoadFailures, SayWhyAndWhichQrvToUse) {
    const FailureCase& c = GetParam();
    EXPECT_EQ(LoadFailureMessage("lib/QRV_vc80.x", c.library, c.tool, "system reason"), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LoadFailures,
    ::testing::Values(
        FailureCase{
            "dll32_for_qrv64",
            {BinaryFormat::Windows, 32, kI386, true},
            kWindows64Tool,
            "cannot load the library lib/QRV_vc80.x: it is a 32-bit Windows DLL (x86), and this qrv.exe is "
            "a 64-bit Windows program (x86-64): use the 32-bit qrv.exe of the win32 package"},
        FailureCase{
            "dll64_for_qrv32",
            {BinaryFormat::Windows, 64, kAmd64, true},
            kWindows32Tool,
            "cannot load the library lib/QRV_vc80.x: it is a 64-bit Windows DLL (x86-64), and this qrv.exe "
            "is a 32-bit Windows program (x86): use the 64-bit qrv.exe of the win64 package"},
        FailureCase{
            "dll_for_linux_qrv",
            {BinaryFormat::Windows, 32, kI386, true},
            kLinuxTool,
            "cannot load the library lib/QRV_vc80.x: it is a 32-bit Windows DLL (x86), and this qrv is a "
            "64-bit Linux program (x86-64): use the 32-bit qrv.exe of the win32 package"},
        FailureCase{
            "elf32_for_linux_qrv",
            {BinaryFormat::Elf, 32, 3, true},
            kLinuxTool,
            "cannot load the library lib/QRV_vc80.x: it is a 32-bit ELF shared library (x86), and this qrv "
            "is a 64-bit Linux program (x86-64): use a qrv built for 32-bit Linux on x86"},
        FailureCase{
            "aarch64_for_linux_qrv",
            {BinaryFormat::Elf, 64, 183, true},
            kLinuxTool,
            "cannot load the library lib/QRV_vc80.x: it is a 64-bit ELF shared library (AArch64), and this "
            "qrv is a 64-bit Linux program (x86-64): use a qrv built for 64-bit Linux on AArch64"},
        FailureCase{
            "elf64_for_qrv64",
            {BinaryFormat::Elf, 64, 62, true},
            kWindows64Tool,
            "cannot load the library lib/QRV_vc80.x: it is a 64-bit ELF shared library (x86-64), and this "
            "qrv.exe is a 64-bit Windows program (x86-64): use the qrv of the Linux package"},
        FailureCase{
            "arm64_dll_for_qrv64",
            {BinaryFormat::Windows, 64, kArm64, true},
            kWindows64Tool,
            "cannot load the library lib/QRV_vc80.x: it is a 64-bit Windows DLL (ARM64), and this qrv.exe "
            "is a 64-bit Windows program (x86-64): use a qrv.exe built for 64-bit Windows on ARM64"},
        FailureCase{
            "text_for_qrv32",
            {BinaryFormat::Text, 0, 0, false},
            kWindows32Tool,
            "cannot load the library lib/QRV_vc80.x: the file holds text: it is not a library; this qrv.exe "
            "loads a 32-bit Windows DLL (x86)"},
        FailureCase{
            "empty_for_linux_qrv",
            {BinaryFormat::Empty, 0, 0, false},
            kLinuxTool,
            "cannot load the library lib/QRV_vc80.x: the file is empty: it is not a library; this qrv loads "
            "a 64-bit ELF shared library (x86-64)"},
        FailureCase{
            "unknown_bytes_for_qrv64",
            {BinaryFormat::Unknown, 0, 0, false},
            kWindows64Tool,
            "cannot load the library lib/QRV_vc80.x: the file is not a library: it is neither a Windows DLL "
            "(PE) nor an ELF file; this qrv.exe loads a 64-bit Windows DLL (x86-64)"},
        FailureCase{"unreadable_file",
                    {BinaryFormat::Unreadable, 0, 0, false},
                    kWindows64Tool,
                    "cannot load the library lib/QRV_vc80.x: the file cannot be read (system reason)"},
        FailureCase{
            "program_of_the_same_kind",
            {BinaryFormat::Windows, 64, kAmd64, false},
            kWindows64Tool,
            "cannot load the library lib/QRV_vc80.x: it is a 64-bit Windows program (x86-64), not a library "
            "(system reason)"},
        FailureCase{"library_of_the_same_kind",
                    {BinaryFormat::Windows, 64, kAmd64, true},
                    kWindows64Tool,
                    "cannot load the library lib/QRV_vc80.x: system reason"},
        FailureCase{
            "own_kind_unknown",
            {BinaryFormat::Windows, 32, kI386, true},
            {},
            "cannot load the library lib/QRV_vc80.x: it is a 32-bit Windows DLL (x86) (system reason): use "
            "the 32-bit qrv.exe of the win32 package"},
        FailureCase{"text_and_own_kind_unknown",
                    {BinaryFormat::Text, 0, 0, false},
                    {},
                    "cannot load the library lib/QRV_vc80.x: the file holds text: it is not a library"}));

// ---- The files of this build ------------------------------------------------------------------

// The library beside this test program is a library of the test program's own kind, so that the
// qrv of the same build loads it.
TEST(BuiltFiles, LibraryAndProgramAreOfOneKind) {
    // No separator is added between the two parts, so the directory text has to end with one.
    const BinaryKind library = ReadBinaryKind(test::ExecutableDirectory() + QRV_LIBRARY_FILE_NAME);
    const BinaryKind program = ReadBinaryKind(test::ExecutableDirectory() + QRV_TEST_PROGRAM_FILE_NAME);
    EXPECT_TRUE(library.library) << DescribeBinary(library);
    // The pointer size gives the width of the running test: 8 bytes make 64 bits, 4 make 32. The
    // cast gives both sides of the comparison the same signed type.
    EXPECT_EQ(library.bits, static_cast<int>(8 * sizeof(void*))) << DescribeBinary(library);
    // On Windows the program is no library while the DLL beside it is one, and the two still have
    // to count as the same target, so SameTarget must not compare the library flag.
    EXPECT_TRUE(SameTarget(library, program)) << DescribeBinary(library) << " / " << DescribeBinary(program);
}

// A file that cannot be opened is reported through the format, apart from Empty, which lets
// LoadFailureMessage give the system reason for it.
TEST(BuiltFiles, MissingFileIsUnreadable) {
    EXPECT_EQ(ReadBinaryKind(test::ExecutableDirectory() + "no-such-file.dll").format,
              BinaryFormat::Unreadable);
}

}  // namespace
}  // namespace qrv::tool
