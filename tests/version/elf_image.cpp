/*
 * Builds a small ELF file as bytes: the header, the notes from 0x100 on, then a table of three
 * sections whose last entry points at the notes. Numbers are written through Put, which needs the
 * byte order set and the bytes already there, so each part is sized before it is filled. The
 * offsets of some fields stay in the image, so that a caller can overwrite them later with Put.
 */
#include "elf_image.h"

#include <algorithm>
#include <iterator>

namespace qrv::test {

namespace {

// Leaves room for the header, which takes 64 bytes in the 64-bit form and 52 in the 32-bit one.
constexpr std::size_t kNoteSectionOffset = 0x100;
constexpr std::size_t kSectionTypeNote = 7;
constexpr std::size_t kSectionTypeData = 1;

// Rounds up to a multiple of four: 5 gives 8, while 8 stays 8.
std::size_t AlignToFour(std::size_t value) {
    return (value + 3) & ~std::size_t{3};
}

// Appends one note record at the end of bytes.
void AppendNote(ElfImage& image, const std::string& owner, std::uint32_t type, std::size_t descriptionSize,
                const std::vector<std::uint32_t>& words) {
    const std::size_t start = image.bytes.size();
    const std::size_t nameSize = owner.size() + 1;
    // The new bytes are zero, which supplies the name's terminator and the padding.
    image.bytes.resize(start + 12 + AlignToFour(nameSize) + AlignToFour(descriptionSize), 0);
    image.Put(start, nameSize, 4);
    image.Put(start + 4, descriptionSize, 4);
    image.Put(start + 8, type, 4);
    for (std::size_t i = 0; i < owner.size(); ++i) {
        image.bytes[start + 12 + i] = static_cast<std::uint8_t>(owner[i]);
    }
    const std::size_t description = start + 12 + AlignToFour(nameSize);
    // Only words that fit whole are written: a size of 6 takes the first and leaves out the
    // second. Bytes beyond the words stay zero.
    for (std::size_t i = 0; i < words.size() && 4 * i + 4 <= descriptionSize; ++i) {
        image.Put(description + 4 * i, words[i], 4);
    }
}

}  // namespace

void ElfImage::Put(std::size_t offset, std::uint64_t value, std::size_t size) {
    // At size 4 the first byte takes shift 24 in big endian and 0 in little endian.
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t shift = 8 * (bigEndian ? size - 1 - i : i);
        bytes[offset + i] = static_cast<std::uint8_t>(value >> shift);
    }
}

ElfImage MakeElfImage(const ElfImageOptions& options) {
    ElfImage image;
    image.bigEndian = options.bigEndian;
    image.addressSize = options.is64 ? 8 : 4;
    const std::size_t entrySize = options.is64 ? 64 : 40;
    const std::size_t offsetInEntry = options.is64 ? 24 : 16;
    const std::size_t sizeInEntry = options.is64 ? 32 : 20;
    image.sectionTableOffsetField = options.is64 ? 40 : 32;
    image.sectionEntrySizeField = options.is64 ? 58 : 46;
    const std::size_t sectionCountField = options.is64 ? 60 : 48;

    image.bytes.assign(kNoteSectionOffset, 0);
    const std::uint8_t identification[] = {0x7f,
                                           'E',
                                           'L',
                                           'F',
                                           static_cast<std::uint8_t>(options.is64 ? 2 : 1),
                                           static_cast<std::uint8_t>(options.bigEndian ? 2 : 1),
                                           1};
    std::copy(std::begin(identification), std::end(identification), image.bytes.begin());

    // With foreignNoteFirst this field belongs to the foreign record, not the version note.
    image.firstNoteNameSizeField = kNoteSectionOffset;
    if (options.foreignNoteFirst) {
        AppendNote(image, "GNU", 3, 20, {0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555});
    }
    AppendNote(image, options.owner, options.type, options.descriptionSize,
               {options.mostSignificant, options.leastSignificant});
    const std::size_t noteSize = image.bytes.size() - kNoteSectionOffset;

    // Section table: the null section, a data section, the note section.
    const std::size_t table = AlignToFour(image.bytes.size());
    // With the default options the note takes 12 + 4 + 8 = 24 bytes, so the table starts at 256 +
    // 24 = 280.
    image.bytes.resize(table + 3 * entrySize, 0);
    image.Put(image.sectionTableOffsetField, table, image.addressSize);
    image.Put(image.sectionEntrySizeField, entrySize, 2);
    image.Put(sectionCountField, 3, 2);
    image.Put(table + entrySize + 4, kSectionTypeData, 4);
    const std::size_t note = table + 2 * entrySize;
    image.Put(note + 4, kSectionTypeNote, 4);
    image.noteOffsetField = note + offsetInEntry;
    image.noteSizeField = note + sizeInEntry;
    image.Put(image.noteOffsetField, kNoteSectionOffset, image.addressSize);
    image.Put(image.noteSizeField, noteSize, image.addressSize);
    return image;
}

}  // namespace qrv::test
