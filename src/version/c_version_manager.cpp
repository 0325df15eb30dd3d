/*
 * Builds the version text once from the library's own path and keeps the object in a process-wide
 * holder, which creates, peeks at and deletes it.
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

std::string LibraryPath() {
    const ModuleLocation* location = ModuleLocation::GetInstance();
    const std::string fileName = location->GetFileName();
    return fileName.empty() ? std::string() : location->GetDirectory() + fileName;
}

}  // namespace

C_VersionManager::C_VersionManager() : C_VersionManager(LibraryPath()) {}

C_VersionManager::C_VersionManager(const std::string& libraryPath) {
    if (libraryPath.empty()) {
        return;
    }
    // An empty string still counts as a result and gives "v" alone; only nullopt leaves
    // VersionText unset.
    if (std::optional<std::string> dotted = ReadFileVersion(libraryPath)) {
        VersionText = "v" + *dotted;
    }
}

C_VersionManager* C_VersionManager::GetInstance() {
    // The constructor runs under the holder's lock, which is not recursive, so nothing it calls
    // may come back to GetInstance or DeleteInstance.
    return g_versionManager.Get([] { return new C_VersionManager(); });
}

C_VersionManager* C_VersionManager::PeekInstance() {
    return g_versionManager.Peek();
}

void C_VersionManager::DeleteInstance() {
    g_versionManager.Delete();
}

}  // namespace qrv
