// Reports the directory and file name that the module location finds for this library.
#include <cstring>

#include "module/module_location.h"

// 1 with the directory and file name written, 0 when a buffer is too small, -1 when the library's
// path was unusable (no directory known at all).
extern "C" int qrv_probe_location(char* directory, unsigned directorySize, char* fileName,
                                  unsigned fileSize) {
    const qrv::ModuleLocation location(
        qrv::platform::ModuleOfAddress(reinterpret_cast<const void*>(&qrv_probe_location)));
    if (location.IsPathUnusable()) {
        return -1;
    }
    const std::string foundDirectory = location.GetDirectory();
    const std::string foundFile = location.GetFileName();
    if (foundDirectory.size() >= directorySize || foundFile.size() >= fileSize) {
        return 0;
    }
    std::memcpy(directory, foundDirectory.c_str(), foundDirectory.size() + 1);
    std::memcpy(fileName, foundFile.c_str(), foundFile.size() + 1);
    return 1;
}
