// What the C++ runtime linked into the DLL would keep of the process after an unload, and its
// release by the unload step.
#pragma once

namespace qrv {

// Gives back what the runtime made for itself during this load and never gives back: the
// emergency memory for exceptions, the unwinder's lock (i686) and the thread-local storage of the
// exception state. Only at FreeLibrary, as the very last step of the library's own code: nothing
// of the DLL runs any more that could use them.
void ReleaseRuntimeResources() noexcept;

}  // namespace qrv
