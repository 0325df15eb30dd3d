// The library's version text, "v" and the dotted file version of the library, made once when the
// library is loaded and handed out by the version export.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "version/read_file_version.h"

namespace qrv {

class C_VersionManager {
  public:
    // The process-wide version manager, made at its first call for the module library: the load
    // step makes it with the library's own handle; a first call without one takes the module that
    // holds this code, which in the library is the library itself. Later calls ignore library.
    static C_VersionManager* GetInstance(platform::ModuleHandle library = nullptr);
    // The version manager if it exists, without creating it.
    static C_VersionManager* PeekInstance();
    // Deletes the version manager and clears its pointer (unload step).
    static void DeleteInstance();

    // Reads the version that the loaded module library carries (Windows: from its image, so that
    // nothing is loaded in the load step and a file replaced on disk changes nothing), when the
    // module location found the library's file; when it found none, there is no version, and
    // nothing else is read instead.
    explicit C_VersionManager(platform::ModuleHandle library);
    // Reads the version of the file at libraryPath; an empty path reads nothing. Inline, as
    // ReadFileVersion is: the library itself never reads a file's version.
    explicit C_VersionManager(const std::string& libraryPath) {
        if (libraryPath.empty()) {
            return;
        }
        if (std::optional<std::string> dotted = ReadFileVersion(libraryPath)) {
            VersionText = "v" + *dotted;
        }
    }

    // "v" and the dotted file version; "v" alone when the version information could not be
    // read; null when the library file carries none or was not found.
    const char* GetVersionText() const { return VersionText ? VersionText->c_str() : nullptr; }

  private:
    std::optional<std::string> VersionText;
};

}  // namespace qrv
