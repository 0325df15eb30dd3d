/*
 * Copies the built library into a directory of its own, loads that copy through the platform
 * functions and resolves its exports into a table of typed pointers. The library handle decides
 * the state: Load sets the handle and fills the table, and Unload frees the one and clears the
 * other. The log is read from the file on each request, whether or not the library is loaded.
 */
#include "library_copy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "log_lines.h"

namespace qrv::test {

namespace {

// Turns the untyped address into the export's function type. The type is not checked, so it must
// match the signature the library really has.
template <typename Function>
Function Resolve(void* address) {
    return reinterpret_cast<Function>(address);
}

}  // namespace

std::string BuiltLibraryPath() {
    return ExecutableDirectory() + QRV_LIBRARY_FILE;
}

LibraryCopy::LibraryCopy(const std::string& logLevel) {
    // Throws if the copy fails or the target already exists, so a constructed object has its
    // library file in place.
    std::filesystem::copy_file(BuiltLibraryPath(), LibraryFile());
    if (!logLevel.empty()) {
        WriteIni(logLevel);
    }
}

LibraryCopy::~LibraryCopy() {
    Unload();
}

std::filesystem::path LibraryCopy::LibraryFile() const {
    return directory_ / QRV_LIBRARY_FILE;
}

void LibraryCopy::WriteIni(const std::string& logLevel) const {
    // Binary mode keeps the written \r\n as it is; text mode on Windows would turn it into \r\r\n.
    std::ofstream ini(directory_ / "QRV_vc80.ini", std::ios::binary | std::ios::trunc);
    ini << "[LOGGER_PARAMETERS]\r\nlog_level=" << logLevel
        << "\r\nmax_nb_logfiles=3\r\nmax_logfile_size=1000\r\n";
}

bool LibraryCopy::Load() {
    library_ = platform::LoadDynamicLibrary(LibraryFile().string());
    EXPECT_NE(library_, nullptr) << LibraryFile().string() << ": " << platform::LastLoadError();
    if (library_ == nullptr) {
        return false;
    }
    exports_.compression =
        Resolve<QrvTestFunction>(platform::FindExport(library_, "fnGetCodeForQRVCompTestII"));
    exports_.highPressure =
        Resolve<QrvTestFunction>(platform::FindExport(library_, "fnGetCodeForQRVHighPressureTest"));
    exports_.runUp = Resolve<QrvTestFunction>(platform::FindExport(library_, "fnGetCodeForQRVRunUpTest"));
    exports_.version = Resolve<QrvVersionFunction>(platform::FindExport(library_, "fnGetVersion"));
    // One missing export makes Load return false, but the library stays loaded until Unload or the
    // destructor frees it.
    const bool resolved = exports_.compression != nullptr && exports_.highPressure != nullptr &&
                          exports_.runUp != nullptr && exports_.version != nullptr;
    EXPECT_TRUE(resolved) << "an export is missing";
    return resolved;
}

// Looks the addresses up anew on each call, so the library must be loaded.
Exports LibraryCopy::ByOrdinal() const {
    Exports exports;
    exports.compression = Resolve<QrvTestFunction>(platform::FindExportByOrdinal(library_, 1));
    exports.highPressure = Resolve<QrvTestFunction>(platform::FindExportByOrdinal(library_, 2));
    exports.runUp = Resolve<QrvTestFunction>(platform::FindExportByOrdinal(library_, 3));
    exports.version = Resolve<QrvVersionFunction>(platform::FindExportByOrdinal(library_, 4));
    return exports;
}

void LibraryCopy::Unload() {
    // Makes a second call do nothing, such as the destructor's after an explicit Unload.
    if (library_ != nullptr) {
        platform::FreeDynamicLibrary(library_);
        library_ = nullptr;
        // The old addresses point into code that is no longer mapped.
        exports_ = {};
    }
}

std::vector<std::string> LibraryCopy::LogLines() const {
    // A log file that does not exist reads as empty text and gives no lines.
    std::ifstream file(LogFile(), std::ios::binary);
    return MaskedLogLines(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

}  // namespace qrv::test
