// What the library does when a process loads and unloads it; called by the platform's load and
// unload notifications (DllMain on Windows, the ELF constructor and destructor on Linux).
#pragma once

#include "platform/platform.h"

namespace qrv {

// Finds where the library file lies (from its own module handle), then reads its version.
// Never fails: a library whose path or version is not found is still loaded.
void AttachLibrary(platform::ModuleHandle library) noexcept;

// Deletes, in this order, the module location, the logger and the version manager.
void DetachLibrary() noexcept;

}  // namespace qrv
