#include "api/library_lifecycle.h"

#include "api/cancellation_hold.h"
#include "api/export_call.h"
#include "log/c_logger.h"
#include "module/module_location.h"
#include "version/c_version_manager.h"

namespace qrv {

void AttachLibrary(platform::ModuleHandle library) noexcept {
    const CancellationHold cancellation;
    try {
        ModuleLocation::GetInstance(library);
        // Only after the location: the version manager reads a version only when the location
        // found the library's file. It reads it from the library's own image, loading nothing.
        C_VersionManager::GetInstance(library);
    } catch (...) {
        // Loading goes on; the version export then reports that the version is not known.
    }
}

void DetachLibrary(DetachReason reason) noexcept {
    const CancellationHold cancellation;
    switch (reason) {
        case DetachReason::ProcessEnd:
            return;
        case DetachReason::UnloadOrProcessEnd:
            if (!ExportCall::CloseIfNoneUnderWay()) {
                return;
            }
            break;
        case DetachReason::Unload:
            // No call is under way (the host lets every call return before it unloads), and no
            // call can follow: the library's code and data go with it.
            break;
    }
    try {
        ModuleLocation::DeleteInstance();
        C_Logger::DeleteInstance();
        C_VersionManager::DeleteInstance();
    } catch (...) {
        // Nothing is left to report to at unload.
    }
}

}  // namespace qrv
