#include "library/binary_header.h"

#include <fstream>

namespace qrv::tool {

namespace {

// ---- Reading fields -------------------------------------------------------------------------

std::uint32_t ReadLittleEndian(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

std::uint32_t ReadBigEndian(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

// ---- Machines -------------------------------------------------------------------------------

struct MachineName {
    std::uint16_t machine;
    const char* name;
};

constexpr MachineName kPeMachines[] = {
    {0x014c, "x86"}, {0x8664, "x86-64"}, {0xaa64, "ARM64"}, {0x01c4, "ARM"}, {0x0200, "IA-64"},
};

constexpr MachineName kElfMachines[] = {
    {3, "x86"},      {62, "x86-64"},    {183, "AArch64"}, {40, "ARM"},  {243, "RISC-V"},  {8, "MIPS"},
    {20, "PowerPC"}, {21, "PowerPC64"}, {22, "S/390"},    {2, "SPARC"}, {43, "SPARC V9"},
};

// PE machines whose images are 32-bit or 64-bit, for a file whose optional header is cut short.
constexpr std::uint16_t kPe32Machines[] = {0x014c, 0x01c4};
constexpr std::uint16_t kPe64Machines[] = {0x8664, 0xaa64, 0x0200};

constexpr std::uint16_t kPeMachineX86 = 0x014c;
constexpr std::uint16_t kPeMachineX8664 = 0x8664;
constexpr std::uint16_t kElfMachineX8664 = 62;

template <std::size_t Size>
bool Contains(const std::uint16_t (&machines)[Size], std::uint16_t machine) {
    for (const std::uint16_t known : machines) {
        if (known == machine) {
            return true;
        }
    }
    return false;
}

template <std::size_t Size>
std::string NameOf(const MachineName (&names)[Size], std::uint16_t machine) {
    for (const MachineName& known : names) {
        if (known.machine == machine) {
            return known.name;
        }
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string hex = "machine 0x";
    for (int shift = 12; shift >= 0; shift -= 4) {
        hex += kDigits[(machine >> shift) & 0xf];
    }
    return hex;
}

std::string MachineOf(const BinaryKind& kind) {
    return kind.format == BinaryFormat::Windows ? NameOf(kPeMachines, kind.machine)
                                                : NameOf(kElfMachines, kind.machine);
}

// ---- Formats --------------------------------------------------------------------------------

// PE: "MZ", the offset of the PE header at 0x3c (e_lfanew), there "PE\0\0" and the file header:
// Machine (2 bytes), NumberOfSections (2), TimeDateStamp (4), PointerToSymbolTable (4),
// NumberOfSymbols (4), SizeOfOptionalHeader (2), Characteristics (2); then the optional header,
// whose first two bytes tell PE32 (0x10b) from PE32+ (0x20b).
bool IdentifyPe(std::string_view head, BinaryKind& kind) {
    constexpr std::size_t kPeOffsetField = 0x3c;
    constexpr std::size_t kFileHeaderSize = 20;
    constexpr std::uint32_t kCharacteristicDll = 0x2000;
    if (head.size() < kPeOffsetField + 4 || head.substr(0, 2) != "MZ") {
        return false;
    }
    const std::uint64_t signature = ReadLittleEndian(head, kPeOffsetField, 4);
    const std::uint64_t fileHeader = signature + 4;
    if (fileHeader + kFileHeaderSize > head.size() ||
        head.substr(static_cast<std::size_t>(signature), 4) != std::string_view("PE\0\0", 4)) {
        return false;
    }
    const auto at = static_cast<std::size_t>(fileHeader);
    kind.format = BinaryFormat::Windows;
    kind.machine = static_cast<std::uint16_t>(ReadLittleEndian(head, at, 2));
    kind.library = (ReadLittleEndian(head, at + 18, 2) & kCharacteristicDll) != 0;
    const std::size_t optionalHeader = at + kFileHeaderSize;
    const std::uint32_t magic = optionalHeader + 2 <= head.size() && ReadLittleEndian(head, at + 16, 2) >= 2
                                    ? ReadLittleEndian(head, optionalHeader, 2)
                                    : 0;
    if (magic == 0x10b || (magic != 0x20b && Contains(kPe32Machines, kind.machine))) {
        kind.bits = 32;
    } else if (magic == 0x20b || Contains(kPe64Machines, kind.machine)) {
        kind.bits = 64;
    }
    return true;
}

// ELF: "\x7f" "ELF", the class (1: 32-bit, 2: 64-bit) and the byte order (1: little-endian,
// 2: big-endian) of e_ident, then e_type (3: shared object) and e_machine at 16 and 18.
bool IdentifyElf(std::string_view head, BinaryKind& kind) {
    constexpr std::size_t kTypeOffset = 16;
    constexpr std::size_t kMachineOffset = 18;
    constexpr std::uint32_t kSharedObject = 3;
    constexpr std::string_view kElfMagic(
        "\x7f"
        "ELF",
        4);
    if (head.size() < kMachineOffset + 2 || head.substr(0, 4) != kElfMagic) {
        return false;
    }
    const int elfClass = static_cast<unsigned char>(head[4]);
    const int byteOrder = static_cast<unsigned char>(head[5]);
    if ((elfClass != 1 && elfClass != 2) || (byteOrder != 1 && byteOrder != 2)) {
        return false;
    }
    const auto read = byteOrder == 1 ? ReadLittleEndian : ReadBigEndian;
    kind.format = BinaryFormat::Elf;
    kind.bits = elfClass == 1 ? 32 : 64;
    kind.machine = static_cast<std::uint16_t>(read(head, kMachineOffset, 2));
    kind.library = read(head, kTypeOffset, 2) == kSharedObject;
    return true;
}

bool IsText(std::string_view head) {
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        const bool blank = c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
        if ((byte < 0x20 && !blank) || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

std::string ProgramName(const BinaryKind& tool) {
    return tool.format == BinaryFormat::Windows ? "qrv.exe" : "qrv";
}

// The running qrv in words. Its own file is a program even where ELF calls it a shared object (a
// position-independent executable).
std::string DescribeProgram(const BinaryKind& tool) {
    return "a " + std::to_string(tool.bits) + "-bit " +
           (tool.format == BinaryFormat::Windows ? "Windows" : "Linux") + " program (" + MachineOf(tool) +
           ")";
}

bool IsBinary(const BinaryKind& kind) {
    return kind.format == BinaryFormat::Windows || kind.format == BinaryFormat::Elf;
}

// The library that a program of kind tool loads.
BinaryKind LibraryFor(const BinaryKind& tool) {
    BinaryKind library = tool;
    library.library = true;
    return library;
}

// Why a file that is neither a Windows nor an ELF file is no library.
std::string NotALibraryReason(BinaryFormat format) {
    switch (format) {
        case BinaryFormat::Empty:
            return "the file is empty: it is not a library";
        case BinaryFormat::Text:
            return "the file holds text: it is not a library";
        default:
            return "the file is not a library: it is neither a Windows DLL (PE) nor an ELF file";
    }
}

}  // namespace

BinaryKind IdentifyBinary(std::string_view head) {
    BinaryKind kind;
    if (head.empty()) {
        kind.format = BinaryFormat::Empty;
    } else if (!IdentifyPe(head, kind) && !IdentifyElf(head, kind)) {
        kind.format = IsText(head) ? BinaryFormat::Text : BinaryFormat::Unknown;
    }
    return kind;
}

BinaryKind ReadBinaryKind(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    std::string head(kBinaryHeadBytes, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (file.bad()) {
        return {};
    }
    head.resize(static_cast<std::size_t>(file.gcount()));
    return IdentifyBinary(head);
}

bool SameTarget(const BinaryKind& library, const BinaryKind& tool) {
    return library.format == tool.format && library.bits == tool.bits && library.machine == tool.machine;
}

std::string DescribeBinary(const BinaryKind& kind) {
    switch (kind.format) {
        case BinaryFormat::Unreadable:
            return "a file that cannot be read";
        case BinaryFormat::Empty:
            return "an empty file";
        case BinaryFormat::Text:
            return "a text file";
        case BinaryFormat::Unknown:
            return "a file that is neither a Windows (PE) nor an ELF file";
        case BinaryFormat::Windows:
        case BinaryFormat::Elf:
            break;
    }
    const bool windows = kind.format == BinaryFormat::Windows;
    std::string text = kind.bits != 0 ? "a " + std::to_string(kind.bits) + "-bit " : std::string("a ");
    text += windows ? (kind.library ? "Windows DLL" : "Windows program")
                    : (kind.library ? "ELF shared library" : "ELF file that is no shared library");
    return text + " (" + MachineOf(kind) + ")";
}

std::string ToolForLibrary(const BinaryKind& library) {
    if (library.format == BinaryFormat::Windows && library.bits == 32 && library.machine == kPeMachineX86) {
        return "the 32-bit qrv.exe of the win32 package";
    }
    if (library.format == BinaryFormat::Windows && library.bits == 64 && library.machine == kPeMachineX8664) {
        return "the 64-bit qrv.exe of the win64 package";
    }
    if (library.format == BinaryFormat::Elf && library.bits == 64 && library.machine == kElfMachineX8664) {
        return "the qrv of the Linux package";
    }
    const bool windows = library.format == BinaryFormat::Windows;
    return std::string(windows ? "a qrv.exe" : "a qrv") + " built for " + std::to_string(library.bits) +
           "-bit " + (windows ? "Windows" : "Linux") + " on " + MachineOf(library);
}

std::string LoadFailureMessage(const std::string& path, const BinaryKind& library, const BinaryKind& tool,
                               const std::string& loadError) {
    const std::string start = "cannot load the library " + path + ": ";
    if (library.format == BinaryFormat::Unreadable) {
        return start + "the file cannot be read (" + loadError + ")";
    }
    const bool knownTool = IsBinary(tool);
    if (!IsBinary(library)) {
        return start + NotALibraryReason(library.format) +
               (knownTool ? "; this " + ProgramName(tool) + " loads " + DescribeBinary(LibraryFor(tool))
                          : "");
    }
    if (!knownTool) {
        return start + "it is " + DescribeBinary(library) + " (" + loadError + "): use " +
               ToolForLibrary(library);
    }
    if (!SameTarget(library, tool)) {
        return start + "it is " + DescribeBinary(library) + ", and this " + ProgramName(tool) + " is " +
               DescribeProgram(tool) + ": use " + ToolForLibrary(library);
    }
    if (!library.library) {
        return start + "it is " + DescribeBinary(library) + ", not a library (" + loadError + ")";
    }
    return start + loadError;
}

}  // namespace qrv::tool
