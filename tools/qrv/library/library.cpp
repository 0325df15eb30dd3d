#include "library/library.h"

#include <cstring>

#include "library/binary_header.h"
#include "module/module_path.h"

namespace qrv::tool {

namespace {

// Function pointers are converted from the address the platform returns; both are plain code
// addresses on the platforms the library supports.
template <typename Function>
Function AsFunction(void* address) {
    static_assert(sizeof(Function) == sizeof(void*), "function and data pointers must have the same size");
    Function function = nullptr;
    std::memcpy(&function, &address, sizeof function);
    return function;
}

// What the running program's own file is, for the messages of a failed load.
BinaryKind ThisProgramKind() {
    const platform::ModulePath program = platform::ModuleFilePath(nullptr);
    return program.path.empty() ? BinaryKind{} : ReadBinaryKind(program.path);
}

}  // namespace

std::string LibraryFileName() {
    return QRV_LIBRARY_FILE_NAME;
}

std::string DefaultLibraryPath() {
    const platform::ModulePath program = platform::ModuleFilePath(nullptr);
    return SplitModulePath(program.path, platform::NativePathStyle()).directory + LibraryFileName();
}

std::unique_ptr<QrvLibrary> QrvLibrary::Load(const std::string& path, std::string& error) {
    std::unique_ptr<QrvLibrary> library(new QrvLibrary(path));
    library->handle_ = platform::LoadDynamicLibrary(path);
    if (library->handle_ == nullptr) {
        // The platform's reason first, before any further call replaces it; then the file's own
        // header tells a library of the other bitness or system, or no library at all.
        const std::string loadError = platform::LastLoadError();
        error = LoadFailureMessage(path, ReadBinaryKind(path), ThisProgramKind(), loadError);
        return nullptr;
    }
    for (const TestKind kind : kAllTestKinds) {
        void* address = platform::FindExport(library->handle_, ExportName(kind));
        if (address == nullptr) {
            error = "the library " + path + " has no export " + ExportName(kind);
            return nullptr;
        }
        library->tests_[static_cast<int>(kind)] = AsFunction<QrvTestFunction>(address);
    }
    void* address = platform::FindExport(library->handle_, "fnGetVersion");
    if (address == nullptr) {
        error = "the library " + path + " has no export fnGetVersion";
        return nullptr;
    }
    library->version_ = AsFunction<QrvVersionFunction>(address);
    return library;
}

QrvLibrary::~QrvLibrary() {
    platform::FreeDynamicLibrary(handle_);
}

Code QrvLibrary::Judge(TestKind kind, const Frame& frame, const Configuration& configuration) const {
    // Any non-null pointer will do: the library only checks it.
    int reserved = 0;
    return tests_[static_cast<int>(kind)](frame.data(), static_cast<std::int32_t>(frame.size()), &reserved,
                                          configuration.calibration.c_str(), configuration.vehicle.c_str(),
                                          configuration.ecu.c_str());
}

std::optional<std::string> QrvLibrary::Version() const {
    char buffer[64] = {};
    if (version_(buffer, sizeof buffer) != 1) {
        return std::nullopt;
    }
    return std::string(buffer);
}

}  // namespace qrv::tool
