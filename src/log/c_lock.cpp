#include "log/c_lock.h"

#include "log/log_names.h"
#include "support/process_singleton.h"

namespace qrv {

namespace {

ProcessSingleton<C_Lock> g_lock;

}  // namespace

C_Lock* C_Lock::GetInstance() {
    return g_lock.Get([] { return new C_Lock(); });
}

C_Lock* C_Lock::PeekInstance() {
    return g_lock.Peek();
}

void C_Lock::DeleteInstance() {
    g_lock.Delete();
}

C_Lock::C_Lock() : Handle(platform::CreateNamedMutex(kLogMutexName)) {}

C_Lock::~C_Lock() {
    platform::CloseNamedMutex(Handle);
}

LogMutexGuard::LogMutexGuard(const C_Lock& lock) : handle_(lock.GetHandle()) {
    // The outcome of the wait is not examined: an abandoned mutex counts as acquired.
    platform::WaitNamedMutex(handle_);
}

LogMutexGuard::~LogMutexGuard() {
    platform::ReleaseNamedMutex(handle_);
}

}  // namespace qrv
