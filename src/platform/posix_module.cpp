// POSIX side of the modules: our own layer with the observable behaviour of the Win32 calls that
// win32_module.cpp makes (the file of the library that holds an address, found with dladdr and
// made absolute), and loading a library with dlopen and dlsym.
#include "platform/platform.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qrv::platform {

namespace {

std::string ExecutablePath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

// The file of the module that holds address, made absolute.
std::string ModulePathOfAddress(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
        return {};
    }
    if (info.dli_fname[0] == '/') {
        return info.dli_fname;
    }
    char resolved[PATH_MAX];
    return realpath(info.dli_fname, resolved) != nullptr ? std::string(resolved) : std::string();
}

}  // namespace

std::uint32_t ModuleFileName(ModuleHandle module, char* buffer, std::uint32_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const std::string path = module == nullptr ? ExecutablePath() : ModulePathOfAddress(module);
    const std::size_t length = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), length);
    buffer[length] = '\0';
    return static_cast<std::uint32_t>(length);
}

PathStyle NativePathStyle() {
    return PathStyle::Posix;
}

ModuleHandle ModuleOfAddress(const void* address) {
    return address;
}

LibraryHandle LoadDynamicLibrary(const std::string& path) {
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
    const char* error = dlerror();
    return error != nullptr ? error : "unknown error";
}

}  // namespace qrv::platform
