/*
 * Makes a manual-reset event named after this process's id, then polls it without waiting and
 * clears it once seen, so one watch serves several host runs.
 */
#include <windows.h>

#include "end_mark_watch.h"

namespace qrv::test {

EndMarkWatch::EndMarkWatch()
    : name_("qrv-end-mark-" + std::to_string(GetCurrentProcessId())),
      event_(CreateEventA(nullptr, TRUE, FALSE, name_.c_str())) {}

EndMarkWatch::~EndMarkWatch() {
    if (event_ != nullptr) {
        CloseHandle(event_);
    }
}

bool EndMarkWatch::TakeMark() {
    const bool set = event_ != nullptr && WaitForSingleObject(event_, 0) == WAIT_OBJECT_0;
    if (set) {
        ResetEvent(event_);
    }
    return set;
}

}  // namespace qrv::test
