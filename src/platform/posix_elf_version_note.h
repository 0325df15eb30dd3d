// The version note that the Linux library file carries, and its reader. The note is an ELF note
// record (owner "QRV", type kVersionNoteType) whose description holds the two 32-bit words of the
// fixed file version, in the byte order of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/platform.h"

namespace qrv::platform {

inline constexpr char kVersionNoteSection[] = ".note.qrv.version";
inline constexpr char kVersionNoteOwner[] = "QRV";  // stored with its terminator: 4 bytes
inline constexpr std::uint32_t kVersionNoteType = 1;

// Reads exactly size bytes at offset of the file into out; false when the file is shorter.
using ReadFileBytes = std::function<bool(std::uint64_t offset, void* out, std::size_t size)>;

// Finds the version note among the note sections of an ELF file.
// None: not an ELF file, no section table, or no version note in it.
// Unreadable: a version note whose description is not the two words or lies outside the file.
FileVersion ReadElfVersionNote(const ReadFileBytes& read);

}  // namespace qrv::platform
