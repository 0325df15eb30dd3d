// Windows side of the ini reads: GetPrivateProfileStringW and GetPrivateProfileIntW on the path
// widened from the seam's UTF-8, so that an ini file in any directory is read. The names and the default are
// widened from the ANSI code page and the value narrowed back to it, as the ANSI functions do, so
// that every value reads as it always has.
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32_text.h"

namespace qrv::platform {

namespace {

// A zeroed buffer of 1024 characters of which 1023 are offered, so the text always ends in a NUL.
constexpr DWORD kIniBufferCharacters = 1024;
constexpr DWORD kIniBufferSizeGiven = kIniBufferCharacters - 1;

// The wide text of a narrow argument, or null for null (for the path: the functions then read
// their own default file).
class WideArgument {
  public:
    WideArgument(const char* text, std::wstring (*widen)(std::string_view))
        : null_(text == nullptr), text_(null_ ? std::wstring() : widen(text)) {}
    const wchar_t* get() const { return null_ ? nullptr : text_.c_str(); }

  private:
    bool null_;
    std::wstring text_;
};

}  // namespace

std::string ReadIniString(const char* section, const char* key, const char* defaultValue, const char* path) {
    // On the heap: a call may run on a host thread with a small stack.
    std::wstring buffer(kIniBufferCharacters, L'\0');
    GetPrivateProfileStringW(WideArgument(section, WidenAnsi).get(), WideArgument(key, WidenAnsi).get(),
                             WideArgument(defaultValue, WidenAnsi).get(), buffer.data(), kIniBufferSizeGiven,
                             WideArgument(path, WidenPath).get());
    return NarrowToAnsi(buffer.c_str());
}

std::int32_t ReadIniInt(const char* section, const char* key, std::int32_t defaultValue, const char* path) {
    return static_cast<std::int32_t>(GetPrivateProfileIntW(WideArgument(section, WidenAnsi).get(),
                                                           WideArgument(key, WidenAnsi).get(), defaultValue,
                                                           WideArgument(path, WidenPath).get()));
}

}  // namespace qrv::platform
