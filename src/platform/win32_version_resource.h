// The fixed file version in the version resource of an image, read from the resource's bytes as
// the image holds them: the block VS_VERSIONINFO (its length, the length of its value, its type,
// the key "VS_VERSION_INFO" in UTF-16 with its terminator, padding to 32 bits) whose value is the
// fixed file information VS_FIXEDFILEINFO (signature, structure version, then the most and least
// significant words of the file version). A reading of bytes only, so that the tests of both
// builds can give it blocks of their own; the Windows side gives it the module's own resource.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace qrv::platform {

// Found with the two words; Unreadable when the bytes do not hold a version block with the fixed
// file information within them (as the system's query of the block's root then fails).
FileVersion FixedFileVersionOfResource(const void* data, std::size_t size);

}  // namespace qrv::platform
