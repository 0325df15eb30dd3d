/*
 * Builds the version text from the loaded module's own version data and keeps it in one
 * process-wide holder that creates, peeks at and deletes the object.
 */
#include "version/c_version_manager.h"

#include <type_traits>

#include "module/module_location.h"
#include "support/process_singleton.h"
#include "version/read_file_version.h"

namespace qrv {

namespace {

QRV_CONSTINIT ProcessSingleton<C_VersionManager> g_versionManager;
static_assert(std::is_trivially_destructible_v<decltype(g_versionManager)>);

// Any address inside the module designates it: this code's own.
platform::ModuleHandle ModuleOfThisCode() {
    return platform::ModuleOfAddress(reinterpret_cast<const void*>(&ModuleOfThisCode));
}

}  // namespace

C_VersionManager::C_VersionManager(platform::ModuleHandle library) {
    // Returning here leaves VersionText without a value, so GetVersionText gives null.
    if (ModuleLocation::GetInstance()->GetFileName().empty()) {
        return;
    }
    if (std::optional<std::string> dotted = ReadModuleVersion(library)) {
        VersionText = "v" + *dotted;
    }
}

C_VersionManager* C_VersionManager::GetInstance(platform::ModuleHandle library) {
    // The lambda runs under the holder's lock; if the construction throws, nothing is stored and
    // the next call tries again.
    return g_versionManager.Get(
        [library] { return new C_VersionManager(library != nullptr ? library : ModuleOfThisCode()); });
}

C_VersionManager* C_VersionManager::PeekInstance() {
    return g_versionManager.Peek();
}

void C_VersionManager::DeleteInstance() {
    g_versionManager.Delete();
}

}  // namespace qrv
