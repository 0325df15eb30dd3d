// Counts the export calls under way in the process and admits them only while the library's
// objects exist, so that the unload step at process end can tell whether some thread is still
// inside the library (Linux: still running; Windows: already ended by the system, maybe in the
// middle of a first use or a log entry), and so that no call starts on objects that the unload
// step is deleting or has deleted.
#pragma once

namespace qrv {

// Marks one export call, from its start to its return.
class ExportCall {
  public:
    ExportCall() noexcept;
    ~ExportCall();
    ExportCall(const ExportCall&) = delete;
    ExportCall& operator=(const ExportCall&) = delete;

    // False for a call that started once the unload step had closed the library (Linux: a
    // thread that goes on calling while exit() runs the unload step). Such a call must use none
    // of the library's objects: they are deleted, or about to be.
    bool Admitted() const noexcept { return admitted_; }

    // Closes the library to new calls if, and only if, no call is under way, in one atomic step
    // with the count: true when closed (the objects may then be deleted), false while a call is
    // under way (it goes on, and the library stays open).
    static bool CloseIfNoneUnderWay() noexcept;

  private:
    bool admitted_;
};

}  // namespace qrv
