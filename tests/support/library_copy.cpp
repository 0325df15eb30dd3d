#include "library_copy.h"

#include <fstream>

#include "host_platform/host_platform.h"
#include "test_paths.h"

namespace qrv::test {

std::string LibraryFileName() {
    return QRV_LIBRARY_FILE_NAME;
}

std::string IniText(const std::string& logLevel, int maxNbLogfiles, int maxLogfileSize) {
    return "[LOGGER_PARAMETERS]\r\nlog_level=" + logLevel +
           "\r\nmax_nb_logfiles=" + std::to_string(maxNbLogfiles) +
           "\r\nmax_logfile_size=" + std::to_string(maxLogfileSize) + "\r\n";
}

std::string InstallLibraryCopy(const std::filesystem::path& directory, const std::string& iniText) {
    const std::filesystem::path library = directory / LibraryFileName();
    std::filesystem::copy_file(ExecutableDirectory() + LibraryFileName(), library,
                               std::filesystem::copy_options::overwrite_existing);
    if (!iniText.empty()) {
        std::ofstream(directory / "QRV_vc80.ini", std::ios::binary) << iniText;
    }
    return SeamPath(library);
}

namespace {

template <typename Function>
Function Resolve(void* library, const char* name) {
    return reinterpret_cast<Function>(platform::FindExport(library, name));
}

}  // namespace

LoadedLibrary::LoadedLibrary(const std::string& path) : library_(platform::LoadDynamicLibrary(path)) {
    if (library_ == nullptr) {
        error_ = "cannot load " + path + ": " + platform::LastLoadError();
        return;
    }
    exports_.compression = Resolve<QrvTestFunction>(library_, "fnGetCodeForQRVCompTestII");
    exports_.highPressure = Resolve<QrvTestFunction>(library_, "fnGetCodeForQRVHighPressureTest");
    exports_.runUp = Resolve<QrvTestFunction>(library_, "fnGetCodeForQRVRunUpTest");
    exports_.version = Resolve<QrvVersionFunction>(library_, "fnGetVersion");
    if (!Complete()) {
        error_ = "an export is missing in " + path;
    }
}

LoadedLibrary::~LoadedLibrary() {
    Unload();
}

bool LoadedLibrary::Complete() const {
    return library_ != nullptr && exports_.compression != nullptr && exports_.highPressure != nullptr &&
           exports_.runUp != nullptr && exports_.version != nullptr;
}

Exports LoadedLibrary::ByOrdinal() const {
    Exports exports;
    exports.compression = reinterpret_cast<QrvTestFunction>(platform::FindExportByOrdinal(library_, 1));
    exports.highPressure = reinterpret_cast<QrvTestFunction>(platform::FindExportByOrdinal(library_, 2));
    exports.runUp = reinterpret_cast<QrvTestFunction>(platform::FindExportByOrdinal(library_, 3));
    exports.version = reinterpret_cast<QrvVersionFunction>(platform::FindExportByOrdinal(library_, 4));
    return exports;
}

void LoadedLibrary::Unload() {
    if (library_ != nullptr) {
        platform::FreeDynamicLibrary(library_);
        library_ = nullptr;
        exports_ = Exports{};
    }
}

}  // namespace qrv::test
