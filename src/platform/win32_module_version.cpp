// Windows side of a loaded module's version: the fixed part of the version resource of the
// module's image as the system mapped it, found with FindResourceW and LoadResource, which load
// nothing (the resource lies in the image itself) and import nothing beyond kernel32.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32_version_resource.h"

namespace qrv::platform {

FileVersion ReadModuleFixedFileVersion(ModuleHandle module) {
    // The resource type and name of the version block (RT_VERSION, VS_VERSION_INFO), without the
    // ANSI or wide choice that their macros make.
    constexpr WORD kVersionResourceType = 16;
    constexpr WORD kVersionResourceName = 1;
    const auto image = static_cast<HMODULE>(const_cast<void*>(module));
    const HRSRC found =
        FindResourceW(image, MAKEINTRESOURCEW(kVersionResourceName), MAKEINTRESOURCEW(kVersionResourceType));
    if (found == nullptr) {
        return {};
    }
    const DWORD size = SizeofResource(image, found);
    const HGLOBAL loaded = LoadResource(image, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        FileVersion unreadable;
        unreadable.status = FileVersionStatus::Unreadable;
        return unreadable;
    }
    return FixedFileVersionOfResource(data, size);
}

}  // namespace qrv::platform
