#include <windows.h>

#include "mutex_squatter.h"

namespace qrv::test {

// Nothing but the event is needed in the way.
struct MutexSquatter::Places {};

MutexSquatter::MutexSquatter() {
    event_ = CreateEventW(nullptr, TRUE, FALSE, L"ConcurrentAccessMutex");
    if (event_ == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) {
        problem_ = "an object named ConcurrentAccessMutex exists already in the session";
    }
}

MutexSquatter::~MutexSquatter() {
    if (event_ != nullptr) {
        CloseHandle(event_);
    }
}

bool MutexSquatter::Untouched() const {
    // Still an event, and one that nobody set.
    return event_ != nullptr && WaitForSingleObject(event_, 0) == WAIT_TIMEOUT;
}

}  // namespace qrv::test
