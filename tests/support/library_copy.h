// The built library as a diagnostic application uses it: a copy in a directory of its own, with
// its ini file beside it, loaded at run time and its exports resolved by name: one per engine
// test of the engine's list, and the version.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "engine_tests/engine_tests.h"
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
    std::array<QrvTestFunction, kEngineTestCount> tests{};  // in the order of the engine's list
    QrvVersionFunction version = nullptr;
};

// The exports of the library at handle, by name; missing gets the name of each one that is not
// there ("" when every one is).
Exports ResolveExports(void* handle, std::string& missing);
// The same by the ordinals of the descriptions and fnGetVersion's (null where an ordinal does not
// exist, or on a system without ordinals).
Exports ResolveExportsByOrdinal(void* handle);

// A library loaded from path for the lifetime of the object.
class LoadedLibrary {
  public:
    explicit LoadedLibrary(const std::string& path);
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // True when the library loaded and every export was found.
    bool Complete() const;
    const Exports& exports() const { return exports_; }
    // The exports resolved by their ordinals (all null where ordinals do not exist).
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
