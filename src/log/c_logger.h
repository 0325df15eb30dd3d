// The process-wide diagnostic log: one dated line per entry in "log.txt" beside the library,
// written under the named mutex, at the level set in "QRV_vc80.ini", rotated when too large.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace qrv {

class C_Logger {
public:
    // The process-wide logger, made (and the ini file read) by the first call.
    static C_Logger* GetInstance();
    // The logger if it exists, without creating it.
    static C_Logger* PeekInstance();
    // Deletes the logger and clears its pointer (unload step).
    static void DeleteInstance();

    virtual ~C_Logger();

    void LogMessage(const char* text, std::int32_t level);
    void LogFrame(const std::uint8_t* bytes, std::int32_t count);
    void LogSizeBuffer(std::int32_t size);
    void LogReturnValue(std::uint8_t code);
    void LogParameter(const char* name, const char* value);
};

}  // namespace qrv
