// The load and unload notifications of the Linux library: its ELF constructor and destructor,
// which run when the library is loaded into a process and when it is unloaded or the process ends.
#include "api/library_lifecycle.h"

namespace qrv {
namespace {

__attribute__((constructor)) void OnLibraryLoad() {
    // Any address inside the library designates it.
    AttachLibrary(platform::ModuleOfAddress(reinterpret_cast<const void*>(&OnLibraryLoad)));
}

// The destructor runs at dlclose() and at exit(), and cannot tell which: at dlclose(), with no
// call under way, the unload step deletes everything; at exit() it does so only while no other
// thread is inside an export.
__attribute__((destructor)) void OnLibraryUnload() {
    DetachLibrary(DetachReason::UnloadOrProcessEnd);
}

}  // namespace
}  // namespace qrv
