// Windows side of the ini reads: GetPrivateProfileStringA and GetPrivateProfileIntA.
#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace qrv::platform {

namespace {

// A zeroed buffer of 1024 bytes of which 1023 are offered, so the text always ends in a NUL.
constexpr DWORD kIniBufferBytes = 1024;
constexpr DWORD kIniBufferSizeGiven = kIniBufferBytes - 1;

}  // namespace

std::string ReadIniString(const char* section, const char* key, const char* defaultValue, const char* path) {
    char buffer[kIniBufferBytes] = {};
    GetPrivateProfileStringA(section, key, defaultValue, buffer, kIniBufferSizeGiven, path);
    return buffer;
}

std::int32_t ReadIniInt(const char* section, const char* key, std::int32_t defaultValue, const char* path) {
    return static_cast<std::int32_t>(GetPrivateProfileIntA(section, key, defaultValue, path));
}

}  // namespace qrv::platform
