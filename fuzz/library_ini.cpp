/*
 * Finds the module that contains fnGetVersion from that function's address, then writes the ini
 * into its directory.
 */
#include "library_ini.h"

#include <fstream>
#include <string>

#include "module/module_path.h"
#include "platform/platform.h"
#include "qrv/qrv.h"

namespace qrv::fuzz {

void WriteIniBesideLibrary() {
    const platform::ModulePath library =
        platform::ModuleFilePath(platform::ModuleOfAddress(reinterpret_cast<const void*>(&fnGetVersion)));
    const std::string directory = SplitModulePath(library.path, platform::NativePathStyle()).directory;
    // Binary mode keeps each \r\n as written; Windows text mode would make it \r\r\n.
    std::ofstream(directory + "QRV_vc80.ini", std::ios::binary)
        << "[LOGGER_PARAMETERS]\r\nlog_level=TRACE\r\nmax_nb_logfiles=2\r\nmax_logfile_size=200\r\n";
}

}  // namespace qrv::fuzz
