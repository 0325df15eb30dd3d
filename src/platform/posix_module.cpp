// POSIX side of the modules: the library's path from dladdr (made absolute without resolving
// links), the executable's from /proc/self/exe.
#include "platform/platform.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace qrv::platform {

namespace {

// The target of a symbolic link, whatever its length; empty when it cannot be read.
std::string ReadLink(const char* link) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = readlink(link, target.data(), target.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// The current directory, whatever its length; empty when it cannot be had.
std::string CurrentDirectory() {
    std::string directory(256, '\0');
    for (;;) {
        if (getcwd(directory.data(), directory.size()) != nullptr) {
            directory.resize(std::strlen(directory.c_str()));
            return directory;
        }
        if (errno != ERANGE) {
            return {};
        }
        directory.resize(directory.size() * 2);
    }
}

// The path with its "." components and repeated slashes dropped; ".." stays, since only the file
// system knows where it leads when links are on the way.
std::string WithoutDotComponents(const std::string& path) {
    std::string cleaned;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component(path.data() + start, end - start);
        if (!component.empty() && component != ".") {
            cleaned += '/';
            cleaned += component;
        }
        start = end + 1;
    }
    return cleaned.empty() ? std::string("/") : cleaned;
}

// The path the host named, made absolute against the current directory without resolving any
// link: a library reached through a link lies beside the link, however the host named it.
ModulePath AbsolutePath(const char* named) {
    if (named[0] == '/') {
        return {ModulePathStatus::Found, WithoutDotComponents(named)};
    }
    const std::string current = CurrentDirectory();
    if (current.empty()) {
        return {ModulePathStatus::Unusable, {}};
    }
    return {ModulePathStatus::Found, WithoutDotComponents(current + "/" + named)};
}

}  // namespace

ModulePath ModuleFilePath(ModuleHandle module) {
    if (module == nullptr) {
        std::string executable = ReadLink("/proc/self/exe");
        return executable.empty() ? ModulePath{} : ModulePath{ModulePathStatus::Found, std::move(executable)};
    }
    Dl_info info{};
    if (dladdr(module, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
        return {};
    }
    return AbsolutePath(info.dli_fname);
}

PathStyle NativePathStyle() {
    return PathStyle::Posix;
}

ModuleHandle ModuleOfAddress(const void* address) {
    return address;
}

}  // namespace qrv::platform
