/*
 * Installs a copy of the built library, loads it and looks up its functions. The path that
 * InstallLibraryCopy returns goes to LoadedLibrary, whose constructor loads it, fills exports_ by
 * name and leaves the reason for a failure in error_. Both resolvers walk the engine's list with
 * one index, so tests[i] belongs to description i whichever way it was found. The pointers lead
 * into the loaded library, so copies of them must not be called once it is unloaded.
 */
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
    // The directory and the file name are joined as plain text, so ExecutableDirectory must end in
    // a separator. A failed copy throws.
    std::filesystem::copy_file(ExecutableDirectory() + LibraryFileName(), library,
                               std::filesystem::copy_options::overwrite_existing);
    if (!iniText.empty()) {
        // Binary mode keeps each "\r\n" of the text as it is on Windows too.
        std::ofstream(directory / "QRV_vc80.ini", std::ios::binary) << iniText;
    }
    return SeamPath(library);
}

namespace {

template <typename Function>
Function Resolve(void* library, const char* name, std::string& missing) {
    const auto function = reinterpret_cast<Function>(platform::FindExport(library, name));
    if (function == nullptr) {
        // Names gather in one list: after "a", a missing "b" makes it "a, b".
        missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    return function;
}

}  // namespace

Exports ResolveExports(void* handle, std::string& missing) {
    Exports exports;
    missing.clear();
    for (std::size_t i = 0; i < kEngineTestCount; ++i) {
        // Only the pointer is passed on, so the name must end in a null character.
        exports.tests[i] =
            Resolve<QrvTestFunction>(handle, kEngineTestDescriptions[i]->exportFunction.name.data(), missing);
    }
    exports.version = Resolve<QrvVersionFunction>(handle, "fnGetVersion", missing);
    return exports;
}

Exports ResolveExportsByOrdinal(void* handle) {
    Exports exports;
    for (std::size_t i = 0; i < kEngineTestCount; ++i) {
        exports.tests[i] = reinterpret_cast<QrvTestFunction>(
            platform::FindExportByOrdinal(handle, kEngineTestDescriptions[i]->exportFunction.ordinal));
    }
    exports.version = reinterpret_cast<QrvVersionFunction>(
        platform::FindExportByOrdinal(handle, QRV_VERSION_EXPORT_ORDINAL));
    return exports;
}

LoadedLibrary::LoadedLibrary(const std::string& path) : library_(platform::LoadDynamicLibrary(path)) {
    if (library_ == nullptr) {
        error_ = "cannot load " + path + ": " + platform::LastLoadError();
        return;
    }
    std::string missing;
    exports_ = ResolveExports(library_, missing);
    if (!missing.empty()) {
        // The library stays loaded here although Complete() is now false; the destructor still
        // frees it.
        error_ = path + " lacks the export " + missing;
    }
}

LoadedLibrary::~LoadedLibrary() {
    Unload();
}

bool LoadedLibrary::Complete() const {
    return library_ != nullptr && error_.empty();
}

Exports LoadedLibrary::ByOrdinal() const {
    return ResolveExportsByOrdinal(library_);
}

void LoadedLibrary::Unload() {
    if (library_ != nullptr) {
        platform::FreeDynamicLibrary(library_);
        // The null handle makes a second Unload, such as the destructor's, do nothing.
        library_ = nullptr;
        exports_ = Exports{};
    }
}

}  // namespace qrv::test
