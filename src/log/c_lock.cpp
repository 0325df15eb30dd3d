#include "log/c_lock.h"

#include <type_traits>

#include "log/log_names.h"
#include "platform/thread_lock.h"
#include "support/process_singleton.h"

namespace qrv {

namespace {

QRV_CONSTINIT ProcessSingleton<C_Lock> g_lock;
static_assert(std::is_trivially_destructible_v<decltype(g_lock)>);

// Serializes the log's writers among the threads of this process when the named mutex cannot be
// had (another program holds the name, or its lock file is not ours): each entry stays whole and
// rotation loses nothing, only other processes then go unsynchronized.
QRV_CONSTINIT platform::ThreadLock g_processOwnLock;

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
    if (handle_ == nullptr) {
        g_processOwnLock.Lock();
        return;
    }
    // The outcome of the wait is not examined: an abandoned mutex counts as acquired.
    platform::WaitNamedMutex(handle_);
}

LogMutexGuard::~LogMutexGuard() {
    if (handle_ == nullptr) {
        g_processOwnLock.Unlock();
        return;
    }
    platform::ReleaseNamedMutex(handle_);
}

}  // namespace qrv
