// What a file is, as its first bytes say: a Windows DLL or program (PE), an ELF shared library or
// other ELF file, with its bitness and machine, or no binary at all. qrv reads it when a library
// cannot be loaded, to say why: the other bitness, another system, or not a library at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qrv::tool {

enum class BinaryFormat {
    Unreadable,  // the file cannot be opened or read
    Empty,       // the file has no bytes
    Text,        // no NUL or other control bytes but tabs and line breaks: a text file
    Unknown,     // bytes of some other kind (including a PE or ELF header cut short)
    Windows,     // a PE file: "MZ", at e_lfanew "PE\0\0" and its file header
    Elf,         // an ELF file with its identification and header
};

struct BinaryKind {
    BinaryFormat format = BinaryFormat::Unreadable;
    int bits = 0;               // 32 or 64 for Windows and ELF files; 0 otherwise
    std::uint16_t machine = 0;  // the PE file header's Machine, or the ELF header's e_machine
    bool library = false;       // a DLL (PE), a shared object (ELF)
};

// The first bytes of a file that IdentifyBinary looks at; a PE header further in is not found.
constexpr std::size_t kBinaryHeadBytes = std::size_t{64} * 1024;

// What the first bytes of a file (at most kBinaryHeadBytes of them, all of a shorter file) say.
BinaryKind IdentifyBinary(std::string_view head);

// IdentifyBinary of the file at path; Unreadable when it cannot be read.
BinaryKind ReadBinaryKind(const std::string& path);

// Whether a program of kind tool can load a library of kind library: the same format, bitness
// and machine.
bool SameTarget(const BinaryKind& library, const BinaryKind& tool);

// The kind in words: "a 32-bit Windows DLL (x86)", "a 64-bit ELF shared library (AArch64)",
// "an empty file"...
std::string DescribeBinary(const BinaryKind& kind);

// The qrv that loads a library of that kind, named by the package that holds it: "the 32-bit
// qrv.exe of the win32 package", "the qrv of the Linux package", or "a qrv built for 64-bit Linux
// on AArch64".
std::string ToolForLibrary(const BinaryKind& library);

// The message of a failed load of the library at path, for a program of kind tool: why the file
// is no library for it, and which qrv to use instead; the platform's own reason (loadError) when
// the header shows nothing wrong.
std::string LoadFailureMessage(const std::string& path, const BinaryKind& library, const BinaryKind& tool,
                               const std::string& loadError);

}  // namespace qrv::tool
