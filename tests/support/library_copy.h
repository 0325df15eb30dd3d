// The built library as a diagnostic application uses it: a copy in a directory of its own, with
// its ini file beside it, loaded at run time and its four exports resolved by name.
#pragma once

#include <filesystem>
#include <string>

#include "qrv/qrv.h"

namespace qrv::test {

// "QRV_vc80.so" or "QRV_vc80.dll".
std::string LibraryFileName();

// The text of an ini file that sets the three logger parameters.
std::string IniText(const std::string& logLevel, int maxNbLogfiles, int maxLogfileSize);

// Copies the library built beside the test executable into directory and, unless iniText is
// empty, writes "QRV_vc80.ini" beside it. Returns the path of the copy, as a text of the seam
// (SeamPath) that LoadedLibrary takes.
std::string InstallLibraryCopy(const std::filesystem::path& directory, const std::string& iniText);

struct Exports {
    QrvTestFunction compression = nullptr;
    QrvTestFunction highPressure = nullptr;
    QrvTestFunction runUp = nullptr;
    QrvVersionFunction version = nullptr;
};

// A library loaded from path for the lifetime of the object.
class LoadedLibrary {
  public:
    explicit LoadedLibrary(const std::string& path);
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // True when the library loaded and all four exports were found.
    bool Complete() const;
    const Exports& exports() const { return exports_; }
    // The exports resolved by their ordinals 1 to 4 (all null where ordinals do not exist).
    Exports ByOrdinal() const;
    // Why loading failed, for messages.
    const std::string& error() const { return error_; }
    // Unloads now (the library's detach step runs); exports are gone afterwards.
    void Unload();

  private:
    void* library_ = nullptr;
    Exports exports_;
    std::string error_;
};

}  // namespace qrv::test
