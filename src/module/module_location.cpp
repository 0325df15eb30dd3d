/*
 * Fills one process-wide object from the platform's module path. Creation, peeking and deletion
 * all go through g_moduleLocation, and the path is looked up only in the constructor.
 */
#include "module/module_location.h"

#include <type_traits>

#include "module/module_path.h"
#include "support/process_singleton.h"

namespace qrv {

namespace {

QRV_CONSTINIT ProcessSingleton<ModuleLocation> g_moduleLocation;
// No destructor work happens at process exit, so the instance is freed only through
// DeleteInstance.
static_assert(std::is_trivially_destructible_v<decltype(g_moduleLocation)>);

}  // namespace

// Both texts stay empty unless the path is found and the split accepts it; only Unusable sets
// PathUnusable, so a path the split rejects leaves it false.
ModuleLocation::ModuleLocation(platform::ModuleHandle module) {
    platform::ModulePath found = platform::ModuleFilePath(module);
    switch (found.status) {
        case platform::ModulePathStatus::Found: {
            ModulePathParts parts = SplitModulePath(found.path, platform::NativePathStyle());
            FileName = std::move(parts.fileName);
            Directory = std::move(parts.directory);
            break;
        }
        case platform::ModulePathStatus::Unusable:
            PathUnusable = true;
            break;
        case platform::ModulePathStatus::NotFound:
            break;
    }
}

ModuleLocation* ModuleLocation::GetInstance(platform::ModuleHandle module) {
    return g_moduleLocation.Get([module] { return new ModuleLocation(module); });
}

ModuleLocation* ModuleLocation::PeekInstance() {
    return g_moduleLocation.Peek();
}

void ModuleLocation::DeleteInstance() {
    g_moduleLocation.Delete();
}

}  // namespace qrv
