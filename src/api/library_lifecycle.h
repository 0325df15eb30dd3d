// What the library does when a process loads and unloads it; called by the platform's load and
// unload notifications (DllMain on Windows, the ELF constructor and destructor on Linux).
#pragma once

#include "platform/platform.h"

namespace qrv {

// Finds where the library file lies (from its own module handle), then reads its version.
// Never fails: a library whose path or version is not found is still loaded.
void AttachLibrary(platform::ModuleHandle library) noexcept;

enum class DetachReason {
    // The host unloads the library (FreeLibrary): no export call is under way.
    Unload,
    // The host unloads the library or the process is ending, and the unload step cannot tell
    // which (Linux: the ELF destructor runs at dlclose() and at exit(), and exit() runs it while
    // the process's other threads go on, maybe inside an export).
    UnloadOrProcessEnd,
    // The process is ending (Windows): the system has already ended every other thread, maybe in
    // the middle of a first use, a log entry or a heap operation, with its locks held.
    ProcessEnd,
};

// Deletes, in this order, the module location, the logger and the version manager (where other
// threads may go on calling, it first closes the library to new export calls). It never waits for a
// thread that may have been ended or that still runs: at a Windows process end it frees nothing at
// all (the system takes back the process's memory and handles, and a free could wait for good for a
// heap lock that an ended thread held); where the process may be ending it closes and deletes only
// when no call is under way, and otherwise leaves the library open and every object to the ending
// process, as deleting would pull them from under a thread that still runs. A call that a thread
// starts after the library was closed returns its failure code at once and logs nothing (see
// ExportCall).
void DetachLibrary(DetachReason reason) noexcept;

}  // namespace qrv
