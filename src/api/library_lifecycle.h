// What the library does when a process loads and unloads it; called by the platform's load and
// unload notifications (DllMain on Windows, the ELF constructor and destructor on Linux).
#pragma once

#include "platform/platform.h"

namespace qrv {

// Finds where the library file lies (from its own module handle), then reads its version.
// Never fails: a library whose path or version is not found is still loaded.
void AttachLibrary(platform::ModuleHandle library) noexcept;

enum class DetachReason {
    // The host unloads the library (FreeLibrary, dlclose): no export call is under way.
    Unload,
    // The process is ending, or may be: other threads may still be inside an export (Linux,
    // where exit() runs the unload step while they run on) or may have been ended in the middle
    // of one (Windows), holding the locks of a first use or of a log entry.
    ProcessEnd,
};

// Closes the library to new export calls, then deletes, in this order, the module location, the
// logger and the version manager. At process end it never waits: while an export call is under
// way it leaves the library open and every object to the ending process, as waiting for a thread
// that was ended would last for ever and deleting would pull the objects from under a thread that
// still runs. A call that a thread starts after the library was closed returns its failure code
// at once and logs nothing (see ExportCall).
void DetachLibrary(DetachReason reason) noexcept;

}  // namespace qrv
