// POSIX side of the platform seam: our own layer with the observable behaviour of the Win32 calls
// that win32.cpp makes.
#include "platform/platform.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace qrv::platform {

namespace {

// Paths are made on the heap, never in a buffer of PATH_MAX bytes on the caller's stack.
std::string ExecutablePath() {
    std::string path(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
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
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(info.dli_fname, nullptr), &std::free);
    return resolved != nullptr ? std::string(resolved.get()) : std::string();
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
