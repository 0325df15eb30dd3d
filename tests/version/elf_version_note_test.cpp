// The version note reader on well-formed, broken and hostile ELF files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

#include "elf_image.h"
#include "platform/posix_elf_version_note.h"

namespace qrv {
namespace {

using platform::FileVersion;
using platform::FileVersionStatus;

// Reads from the bytes as a file of exactly that length.
FileVersion ReadImage(const std::vector<std::uint8_t>& bytes) {
    // The lambda holds bytes by reference, so it may be used only while the caller's vector lives;
    // here it ends with the call.
    return platform::ReadElfVersionNote([&bytes](std::uint64_t offset, void* out, std::size_t size) {
        // The size is compared with what is left after the offset, because offset + size could
        // wrap round for an offset near 2^64. The first test keeps the subtraction from going
        // below zero. With 100 bytes, offset 96 and size 8 are refused, since 8 > 4.
        if (offset > bytes.size() || size > bytes.size() - offset) {
            return false;
        }
        std::memcpy(out, bytes.data() + offset, size);
        return true;
    });
}

// The options say how the image is built, and damage then edits the finished bytes through the
// field offsets that the image carries.
struct NoteCase {
    const char* name;
    test::ElfImageOptions options;
    std::function<void(test::ElfImage&)> damage;
    FileVersionStatus expected;
};

void PrintTo(const NoteCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

void Keep(test::ElfImage&) {}

// The two words differ from each other and have unequal bytes, so words swapped or read in the
// wrong byte order would not pass. The expectations below repeat these values and have to change
// with them.
test::ElfImageOptions Options(bool is64, bool bigEndian) {
    test::ElfImageOptions options;
    options.is64 = is64;
    options.bigEndian = bigEndian;
    options.mostSignificant = 0x00020002;
    options.leastSignificant = 0x00030004;
    return options;
}

test::ElfImageOptions WithForeignNote() {
    test::ElfImageOptions options = Options(true, false);
    options.foreignNoteFirst = true;
    return options;
}

test::ElfImageOptions WithOwner(const char* owner) {
    test::ElfImageOptions options = Options(true, false);
    options.owner = owner;
    return options;
}

test::ElfImageOptions WithType(std::uint32_t type) {
    test::ElfImageOptions options = Options(true, false);
    options.type = type;
    return options;
}

// A version is two 32-bit words, so the cases use 4 and 12 to stand one word below and one word
// above the right size.
test::ElfImageOptions WithDescriptionSize(std::uint32_t size) {
    test::ElfImageOptions options = Options(true, false);
    options.descriptionSize = size;
    return options;
}

// Offsets just below this value make unchecked additions wrap: kHuge - 4 plus 5 is 0, which would
// look like a place inside the file.
const std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();

// None is expected where no matching note can be reached, Unreadable where the owner and type
// match but the description has the wrong size. The numbered bytes are those of the ELF
// identification: 1 belongs to the magic, 4 is the class and 5 the byte order. A note header is
// three 32-bit words, name size, description size and type, hence the + 4. The last argument of
// Put is the field's width, so offsets take 8 bytes in a 64-bit image and 4 in a 32-bit one.
const NoteCase kNoteCases[] = {
    {"Elf64LittleEndian", Options(true, false), Keep, FileVersionStatus::Found},
    {"Elf64BigEndian", Options(true, true), Keep, FileVersionStatus::Found},
    {"Elf32LittleEndian", Options(false, false), Keep, FileVersionStatus::Found},
    {"Elf32BigEndian", Options(false, true), Keep, FileVersionStatus::Found},
    {"AfterANoteOfAnotherOwner", WithForeignNote(), Keep, FileVersionStatus::Found},
    {"NoteSectionLongerThanTheFile", Options(true, false),
     [](test::ElfImage& image) { image.Put(image.noteSizeField, kHuge, 8); }, FileVersionStatus::Found},
    {"OtherOwner", WithOwner("QRW"), Keep, FileVersionStatus::None},
    {"LongerOwner", WithOwner("QRVX"), Keep, FileVersionStatus::None},
    {"OtherType", WithType(2), Keep, FileVersionStatus::None},
    {"DescriptionOfOneWord", WithDescriptionSize(4), Keep, FileVersionStatus::Unreadable},
    {"DescriptionOfThreeWords", WithDescriptionSize(12), Keep, FileVersionStatus::Unreadable},
    {"DescriptionSizeAtItsLargest", Options(true, false),
     [](test::ElfImage& image) { image.Put(image.firstNoteNameSizeField + 4, 0xffffffff, 4); },
     FileVersionStatus::Unreadable},
    {"NotAnElfFile", Options(true, false), [](test::ElfImage& image) { image.bytes[1] = 'Z'; },
     FileVersionStatus::None},
    {"UnknownClass", Options(true, false), [](test::ElfImage& image) { image.bytes[4] = 3; },
     FileVersionStatus::None},
    {"UnknownByteOrder", Options(true, false), [](test::ElfImage& image) { image.bytes[5] = 0; },
     FileVersionStatus::None},
    {"SectionEntriesTooSmall", Options(true, false),
     [](test::ElfImage& image) { image.Put(image.sectionEntrySizeField, 16, 2); }, FileVersionStatus::None},
    {"SectionTableBeyondTheFile", Options(true, false),
     [](test::ElfImage& image) { image.Put(image.sectionTableOffsetField, 0x100000, 8); },
     FileVersionStatus::None},
    {"SectionTableAtTheEndOfTheAddressSpace", Options(true, false),
     [](test::ElfImage& image) { image.Put(image.sectionTableOffsetField, kHuge - 70, 8); },
     FileVersionStatus::None},
    {"NoteSectionBeyondTheFile", Options(false, false),
     [](test::ElfImage& image) { image.Put(image.noteOffsetField, 0xfffffff0, 4); }, FileVersionStatus::None},
    {"NoteSectionAtTheEndOfTheAddressSpace", Options(true, false),
     [](test::ElfImage& image) { image.Put(image.noteOffsetField, kHuge - 4, 8); }, FileVersionStatus::None},
    {"ForeignNoteWithAHugeName", WithForeignNote(),
     [](test::ElfImage& image) { image.Put(image.firstNoteNameSizeField, 0xffffffff, 4); },
     FileVersionStatus::None},
};

class ElfVersionNote : public ::testing::TestWithParam<NoteCase> {};

// The words are compared with those set by Options, so a new case that expects Found has to start
// from it.
TEST_P(ElfVersionNote, GivesTheStatusAndOnlyAFoundVersionHasWords) {
    const NoteCase& testCase = GetParam();
    test::ElfImage image = test::MakeElfImage(testCase.options);
    testCase.damage(image);
    const FileVersion version = ReadImage(image.bytes);
    EXPECT_EQ(version.status, testCase.expected);
    if (testCase.expected == FileVersionStatus::Found) {
        EXPECT_EQ(version.mostSignificant, 0x00020002u);
        EXPECT_EQ(version.leastSignificant, 0x00030004u);
    }
}

// GoogleTest makes the case name part of the test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, ElfVersionNote, ::testing::ValuesIn(kNoteCases),
                         [](const ::testing::TestParamInfo<NoteCase>& info) { return info.param.name; });

// Both None and Unreadable are accepted for a cut file; what must not happen is Found with a wrong
// word. The full length is left out, as it is no truncation.
TEST(ElfVersionNoteDamage, EveryTruncationGivesNoVersionOrTheRightOne) {
    for (const bool is64 : {false, true}) {
        const test::ElfImage image = test::MakeElfImage(Options(is64, false));
        for (std::size_t length = 0; length < image.bytes.size(); ++length) {
            // A new vector of exactly this length is made, so the bounds test in ReadImage refuses
            // reads past the cut although the whole image still exists.
            const std::vector<std::uint8_t> prefix(image.bytes.begin(), image.bytes.begin() + length);
            const FileVersion version = ReadImage(prefix);
            if (version.status == FileVersionStatus::Found) {
                EXPECT_EQ(version.leastSignificant, 0x00030004u) << "length " << length;
            }
        }
    }
}

// The status is not compared, because a changed byte may hide the note, spoil it or leave it as it
// was. The image has a foreign note first, so the step from one note to the next meets damaged
// sizes too.
TEST(ElfVersionNoteDamage, AnyByteSetToAllOnesIsReadWithinTheFile) {
    const test::ElfImage image = test::MakeElfImage(WithForeignNote());
    for (std::size_t position = 0; position < image.bytes.size(); ++position) {
        std::vector<std::uint8_t> damaged = image.bytes;
        damaged[position] = 0xff;
        // The reader of ReadImage refuses any read outside the bytes; the sanitizer builds see the rest.
        ReadImage(damaged);
    }
    SUCCEED();
}

}  // namespace
}  // namespace qrv
