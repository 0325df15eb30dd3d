// Small ELF files made in memory for the version note reader: a header, a section table and one
// note section holding the version note, with each part adjustable to make broken files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qrv::test {

struct ElfImageOptions {
    bool is64 = true;
    bool bigEndian = false;
    bool foreignNoteFirst = false;  // a build-id note of another owner before the version note
    std::string owner = "QRV";      // written with its terminator
    std::uint32_t type = 1;
    std::uint32_t descriptionSize = 8;
    std::uint32_t mostSignificant = 0x00020002;
    std::uint32_t leastSignificant = 0x00000000;
};

// Where the fields that tests overwrite lie in the image.
struct ElfImage {
    std::vector<std::uint8_t> bytes;
    std::size_t sectionTableOffsetField = 0;  // e_shoff
    std::size_t sectionEntrySizeField = 0;    // e_shentsize
    std::size_t noteOffsetField = 0;          // sh_offset of the note section
    std::size_t noteSizeField = 0;            // sh_size of the note section
    std::size_t firstNoteNameSizeField = 0;   // namesz of the first note record

    // Writes value into size bytes at offset, in the image's byte order.
    void Put(std::size_t offset, std::uint64_t value, std::size_t size);
    bool bigEndian = false;
    std::size_t addressSize = 8;
};

ElfImage MakeElfImage(const ElfImageOptions& options = {});

}  // namespace qrv::test
