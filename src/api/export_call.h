// Counts the export calls under way in the process, so that the unload step at process end can
// tell whether some thread is still inside the library (Linux: still running; Windows: already
// ended by the system, maybe in the middle of a first use or a log entry).
#pragma once

namespace qrv {

// Marks one export call, from its start to its return.
class ExportCall {
  public:
    ExportCall() noexcept;
    ~ExportCall();
    ExportCall(const ExportCall&) = delete;
    ExportCall& operator=(const ExportCall&) = delete;

    // True while any export call of the process is under way.
    static bool AnyUnderWay() noexcept;
};

}  // namespace qrv
