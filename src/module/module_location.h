// Where the library's file lies: its directory (for the ini and log files) and its file name
// (for the version), as texts of the platform seam (UTF-8 on Windows). Found once, from the module
// handle of the load notification.
#pragma once

#include <string>

#include "platform/platform.h"

namespace qrv {

class ModuleLocation {
  public:
    // The process-wide instance. The first call creates it from module; later calls ignore module.
    // The load step makes the first call with the library's own handle; everyone else passes null.
    static ModuleLocation* GetInstance(platform::ModuleHandle module = nullptr);
    // The instance if it exists, without creating it.
    static ModuleLocation* PeekInstance();
    // Deletes the instance and clears its pointer (unload step).
    static void DeleteInstance();

    std::string GetFileName() const { return FileName; }
    std::string GetDirectory() const { return Directory; }
    // True when the library's path gives no directory: the platform gave no path, or one that did
    // not fit the room it has (or could not be made absolute), or one that the splitting rule does
    // not take (a network path, a long-path prefix). Then no directory is known at all, and nothing
    // may be read, written, measured or deleted in the library's name, not even beside the host.
    bool IsPathUnusable() const { return PathUnusable; }

    explicit ModuleLocation(platform::ModuleHandle module);
    // From the path that the platform gave, split as a path of that style.
    ModuleLocation(const platform::ModulePath& found, platform::PathStyle style);

  private:
    std::string FileName;
    std::string Directory;
    bool PathUnusable = false;
};

}  // namespace qrv
