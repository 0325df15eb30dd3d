#include "module/module_location.h"

#include <type_traits>
#include <utility>

#include "module/module_path.h"
#include "support/process_singleton.h"

namespace qrv {

namespace {

QRV_CONSTINIT ProcessSingleton<ModuleLocation> g_moduleLocation;
// No destructor work happens at process exit, so the instance is freed only through
// DeleteInstance.
static_assert(std::is_trivially_destructible_v<decltype(g_moduleLocation)>);

}  // namespace

ModuleLocation::ModuleLocation(platform::ModuleHandle module)
    : ModuleLocation(platform::ModuleFilePath(module), platform::NativePathStyle()) {}

ModuleLocation::ModuleLocation(const platform::ModulePath& found, platform::PathStyle style) {
    if (found.status == platform::ModulePathStatus::Found) {
        ModulePathParts parts = SplitModulePath(found.path, style);
        FileName = std::move(parts.fileName);
        Directory = std::move(parts.directory);
    }
    // A path that yields no directory is no path, as one that does not fit is none: the library
    // then has no place of its own, and the host's current directory is not one.
    PathUnusable = Directory.empty();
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
