// The library's version text, "v" and the dotted file version of the library file, made once
// when the library is loaded and handed out by the version export.
#pragma once

#include <optional>
#include <string>

namespace qrv {

class C_VersionManager {
  public:
    // The process-wide version manager, made at its first call (the load step makes it).
    static C_VersionManager* GetInstance();
    // The version manager if it exists, without creating it.
    static C_VersionManager* PeekInstance();
    // Deletes the version manager and clears its pointer (unload step).
    static void DeleteInstance();

    // Reads the version of the library file that the module location names (directory and file
    // name), so that no other file of the same name is ever read instead.
    C_VersionManager();
    // Reads the version of the file at libraryPath; an empty path reads nothing.
    explicit C_VersionManager(const std::string& libraryPath);

    // "v" and the dotted file version; "v" alone when the version information could not be
    // read; null when the library file carries none or was not found.
    const char* GetVersionText() const { return VersionText ? VersionText->c_str() : nullptr; }

  private:
    std::optional<std::string> VersionText;
};

}  // namespace qrv
