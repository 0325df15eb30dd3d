// The process's handle of the named mutex "ConcurrentAccessMutex" that serializes the writers of
// the log in every thread and every process, and a guard that holds it for one entry.
#pragma once

#include "platform/platform.h"

namespace qrv {

class C_Lock {
  public:
    // The process-wide lock, made by the first call; first use is safe when threads race.
    static C_Lock* GetInstance();
    // The lock if it exists, without creating it.
    static C_Lock* PeekInstance();
    // Deletes the lock (closing the mutex handle) and clears its pointer.
    static void DeleteInstance();

    // Opens the named mutex, creating it when no process has; Handle stays null on failure.
    C_Lock();
    ~C_Lock();
    C_Lock(const C_Lock&) = delete;
    C_Lock& operator=(const C_Lock&) = delete;

    platform::MutexHandle GetHandle() const { return Handle; }

  private:
    platform::MutexHandle Handle;
};

// Waits for the mutex of lock on construction and releases it on destruction. Without a mutex
// (null handle) it holds a lock of this process's own instead: the threads of the process still
// write one entry at a time, only other processes are not held off.
class LogMutexGuard {
  public:
    explicit LogMutexGuard(const C_Lock& lock);
    ~LogMutexGuard();
    LogMutexGuard(const LogMutexGuard&) = delete;
    LogMutexGuard& operator=(const LogMutexGuard&) = delete;

  private:
    platform::MutexHandle handle_;
};

}  // namespace qrv
