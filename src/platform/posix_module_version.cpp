// POSIX side of a loaded module's version: the version note of the module's file, the file that
// the host loaded it by.
#include "platform/platform.h"

namespace qrv::platform {

FileVersion ReadModuleFixedFileVersion(ModuleHandle module) {
    const ModulePath file = ModuleFilePath(module);
    return file.status == ModulePathStatus::Found ? ReadFixedFileVersion(file.path) : FileVersion{};
}

}  // namespace qrv::platform
