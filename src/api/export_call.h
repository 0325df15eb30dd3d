// Counts the export calls under way in the process and admits them only while the library is
// open. It serves the unload step of the Linux library: the ELF destructor runs at dlclose() and
// at exit() alike and cannot tell which, and at exit() other threads may still be inside an export
// or start one; the step closes the library only when no call is under way, and a call that starts
// after that returns at once, using none of the objects that the step deletes. The Windows library
// counts its calls too but never closes: DllMain tells FreeLibrary (no call under way) from the
// process end (the system has already ended the other threads, and the step frees nothing), so
// every call is admitted there.
#pragma once

#include "api/cancellation_hold.h"

namespace qrv {

// Marks one export call, from its start to its return, during which the host's thread cannot be
// cancelled: a cancellation that comes meanwhile ends the thread after the call.
class ExportCall {
  public:
    ExportCall() noexcept;
    ~ExportCall();
    ExportCall(const ExportCall&) = delete;
    ExportCall& operator=(const ExportCall&) = delete;

    // False for a call that started once the unload step had closed the library (a thread that
    // goes on calling while exit() runs the Linux library's unload step). Such a call must use none
    // of the library's objects: they are deleted, or about to be.
    bool Admitted() const noexcept { return admitted_; }

    // Closes the library to new calls if, and only if, no call is under way, in one atomic step
    // with the count: true when closed (the objects may then be deleted), false while a call is
    // under way (it goes on, and the library stays open).
    static bool CloseIfNoneUnderWay() noexcept;

  private:
    // First made and last undone: the whole call runs with cancellation held off.
    CancellationHold cancellation_;
    bool admitted_;
};

}  // namespace qrv
