// POSIX side of loading a library: dlopen, dlsym and dlclose.
#include <dlfcn.h>

#include "host_platform/host_platform.h"

namespace qrv::platform {

LibraryHandle LoadDynamicLibrary(const std::string& path) {
    // RTLD_NOW resolves the library's undefined symbols here, so a missing one fails the load
    // instead of a later call; RTLD_LOCAL keeps its exports out of the symbol lookup of libraries
    // loaded afterwards.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindExport(LibraryHandle library, const char* name) {
    return library == nullptr ? nullptr : dlsym(library, name);
}

void* FindExportByOrdinal(LibraryHandle, std::uint16_t) {
    return nullptr;
}

void FreeDynamicLibrary(LibraryHandle library) {
    if (library != nullptr) {
        dlclose(library);
    }
}

std::string LastLoadError() {
    // dlerror clears the message it returns, so a second call in a row gives "unknown error".
    const char* error = dlerror();
    return error != nullptr ? error : "unknown error";
}

}  // namespace qrv::platform
