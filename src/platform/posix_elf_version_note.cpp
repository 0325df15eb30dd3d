// Reads the version note of an ELF file through bounds-checked reads only: every offset and size
// comes from the file, so each is checked before it is used and a read past the end just fails.
#include "platform/posix_elf_version_note.h"

#include <cstring>
#include <limits>

namespace qrv::platform {

namespace {

constexpr std::uint8_t kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
constexpr std::uint8_t kClass32 = 1;
constexpr std::uint8_t kClass64 = 2;
constexpr std::uint8_t kLittleEndian = 1;
constexpr std::uint8_t kBigEndian = 2;
constexpr std::uint32_t kSectionTypeNote = 7;
constexpr std::uint64_t kNoteHeaderSize = 12;  // name size, description size, type
constexpr std::uint32_t kVersionDescriptionSize = 8;

// Where the fields this reader needs lie, for 32-bit and for 64-bit ELF files.
struct ElfLayout {
    std::uint64_t sectionTableOffsetField;  // e_shoff
    std::size_t addressSize;                // size of e_shoff, sh_offset, sh_size
    std::uint64_t sectionEntrySizeField;    // e_shentsize
    std::uint64_t sectionCountField;        // e_shnum
    std::uint64_t sectionEntrySize;         // smallest valid e_shentsize
    std::uint64_t sectionOffsetField;       // sh_offset within an entry
    std::uint64_t sectionSizeField;         // sh_size within an entry
};

// The values follow the field order of ElfLayout, so a field moved there must be moved in both
// tables too. The 64-bit offsets differ because addresses, offsets and sizes take 8 bytes instead
// of 4.
constexpr ElfLayout kElf32 = {32, 4, 46, 48, 40, 16, 20};
constexpr ElfLayout kElf64 = {40, 8, 58, 60, 64, 24, 32};
// The section type lies at the same place in both classes, so it needs no field in ElfLayout.
constexpr std::uint64_t kSectionTypeField = 4;

// Compares against the maximum less b, which cannot wrap, instead of adding first. On false, sum
// keeps its old value.
bool CheckedAdd(std::uint64_t a, std::uint64_t b, std::uint64_t& sum) {
    if (a > std::numeric_limits<std::uint64_t>::max() - b) {
        return false;
    }
    sum = a + b;
    return true;
}

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8. The addition would wrap just below
// the 64-bit maximum, but the sizes passed here come from 4-byte fields.
std::uint64_t AlignToFour(std::uint64_t value) {
    return (value + 3) & ~std::uint64_t{3};
}

class ElfReader {
  public:
    ElfReader(const ReadFileBytes& read, bool bigEndian) : read_(read), bigEndian_(bigEndian) {}

    // An unsigned number of size bytes (1 to 8) at offset, in the file's byte order.
    bool Number(std::uint64_t offset, std::size_t size, std::uint64_t& value) const {
        std::uint8_t bytes[8] = {};
        // The size is checked before the read, so the read cannot run past the buffer. On failure
        // value is left as it was.
        if (size > sizeof bytes || !read_(offset, bytes, size)) {
            return false;
        }
        value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // Takes the most significant byte first in either order: the bytes 01 02 03 04 give
            // 0x04030201 from a little-endian file and 0x01020304 from a big-endian one.
            const std::uint8_t byte = bigEndian_ ? bytes[i] : bytes[size - 1 - i];
            value = (value << 8) | byte;
        }
        return true;
    }

    bool Bytes(std::uint64_t offset, void* out, std::size_t size) const { return read_(offset, out, size); }

  private:
    // Only a reference: the callable passed to the constructor must outlive the reader.
    const ReadFileBytes& read_;
    bool bigEndian_;
};

// Looks for the version note among the note records of one note section.
FileVersion ScanNoteSection(const ElfReader& file, std::uint64_t start, std::uint64_t size) {
    std::uint64_t end = 0;
    if (!CheckedAdd(start, size, end)) {
        // A section size that would wrap is cut to the largest offset; the scan then ends at the
        // first header that cannot be read.
        end = std::numeric_limits<std::uint64_t>::max();
    }
    std::uint64_t position = start;
    // position never passes end, because a record is skipped only when it fits in what remains, so
    // this subtraction cannot wrap.
    while (end - position >= kNoteHeaderSize) {
        std::uint64_t nameSize = 0;
        std::uint64_t descriptionSize = 0;
        std::uint64_t type = 0;
        if (!file.Number(position, 4, nameSize) || !file.Number(position + 4, 4, descriptionSize) ||
            !file.Number(position + 8, 4, type)) {
            return {};
        }
        const std::uint64_t name = position + kNoteHeaderSize;
        char owner[sizeof kVersionNoteOwner] = {};
        if (nameSize == sizeof kVersionNoteOwner && type == kVersionNoteType &&
            file.Bytes(name, owner, sizeof owner) &&
            std::memcmp(owner, kVersionNoteOwner, sizeof owner) == 0) {
            FileVersion version;
            // Owner and type match, so this record decides the result. The status stays Unreadable
            // unless all the checks below succeed.
            version.status = FileVersionStatus::Unreadable;
            std::uint64_t mostSignificant = 0;
            std::uint64_t leastSignificant = 0;
            std::uint64_t description = 0;
            // description is the end of the description, not its start. With the record at 100,
            // name is 112 and the end is 112 + 4 + 8 = 124, so the words are read at 116 and 120.
            if (descriptionSize == kVersionDescriptionSize &&
                CheckedAdd(name, AlignToFour(nameSize) + kVersionDescriptionSize, description) &&
                file.Number(description - kVersionDescriptionSize, 4, mostSignificant) &&
                file.Number(description - 4, 4, leastSignificant)) {
                version.status = FileVersionStatus::Found;
                version.mostSignificant = static_cast<std::uint32_t>(mostSignificant);
                version.leastSignificant = static_cast<std::uint32_t>(leastSignificant);
            }
            return version;
        }
        // Name and description are each padded to four bytes: sizes 5 and 8 give 12 + 8 + 8 = 28.
        // Both sizes are 32-bit, so the 64-bit sum cannot overflow, and it is at least 12, so the
        // loop always advances.
        const std::uint64_t recordSize =
            kNoteHeaderSize + AlignToFour(nameSize) + AlignToFour(descriptionSize);
        if (end - position < recordSize) {
            break;
        }
        position += recordSize;
    }
    return {};
}

}  // namespace

FileVersion ReadElfVersionNote(const ReadFileBytes& read) {
    std::uint8_t identification[6] = {};
    // These are single bytes, so they can be read before the byte order is known.
    if (!read(0, identification, sizeof identification) ||
        std::memcmp(identification, kElfMagic, sizeof kElfMagic) != 0) {
        return {};
    }
    const std::uint8_t elfClass = identification[4];
    const std::uint8_t encoding = identification[5];
    if ((elfClass != kClass32 && elfClass != kClass64) ||
        (encoding != kLittleEndian && encoding != kBigEndian)) {
        return {};
    }
    const ElfLayout& layout = elfClass == kClass64 ? kElf64 : kElf32;
    const ElfReader file(read, encoding == kBigEndian);

    std::uint64_t tableOffset = 0;
    std::uint64_t entrySize = 0;
    std::uint64_t count = 0;
    // Entries larger than the minimum are accepted and stepped over by their stated size; smaller
    // ones are refused, as the field offsets would reach into the next entry.
    if (!file.Number(layout.sectionTableOffsetField, layout.addressSize, tableOffset) ||
        !file.Number(layout.sectionEntrySizeField, 2, entrySize) ||
        !file.Number(layout.sectionCountField, 2, count) || entrySize < layout.sectionEntrySize) {
        return {};
    }
    for (std::uint64_t index = 0; index < count; ++index) {
        std::uint64_t entry = 0;
        std::uint64_t type = 0;
        std::uint64_t sectionOffset = 0;
        std::uint64_t sectionSize = 0;
        // index and entrySize are below 65536, so their product cannot overflow.
        if (!CheckedAdd(tableOffset, index * entrySize, entry) ||
            entry > std::numeric_limits<std::uint64_t>::max() - entrySize ||
            !file.Number(entry + kSectionTypeField, 4, type)) {
            return {};
        }
        // Sections are chosen by type alone; their names are not looked at.
        if (type != kSectionTypeNote) {
            continue;
        }
        if (!file.Number(entry + layout.sectionOffsetField, layout.addressSize, sectionOffset) ||
            !file.Number(entry + layout.sectionSizeField, layout.addressSize, sectionSize)) {
            return {};
        }
        const FileVersion version = ScanNoteSection(file, sectionOffset, sectionSize);
        // An unreadable version note ends the search as a found one does; later sections are not
        // tried.
        if (version.status != FileVersionStatus::None) {
            return version;
        }
    }
    return {};
}

}  // namespace qrv::platform
