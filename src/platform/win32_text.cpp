/*
 * Converts text between UTF-16 and a narrow code page through one pair of helpers, which first ask
 * the system for the length and then fill a string of that size. The other functions only choose
 * the code page and how strict the conversion is. Empty input and a failed conversion both give an
 * empty string, and WidenPath relies on this to choose its second attempt.
 */
#include "platform/win32_text.h"

#include <windows.h>

#include <climits>

namespace qrv::platform {

namespace {

std::wstring Widen(UINT codePage, DWORD flags, std::string_view text) {
    // The system calls take the length as an int and fail on a length of zero.
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(UINT codePage, DWORD flags, std::wstring_view wide) {
    if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

}  // namespace

std::wstring WidenPath(std::string_view path) {
    std::wstring wide = Widen(CP_UTF8, MB_ERR_INVALID_CHARS, path);
    // A lone byte 0xE9 is not valid UTF-8, so the strict attempt comes back empty and the ANSI
    // code page decides.
    return wide.empty() ? WidenAnsi(path) : wide;
}

std::string NarrowToUtf8(std::wstring_view wide) {
    return Narrow(CP_UTF8, WC_ERR_INVALID_CHARS, wide);
}

std::wstring WidenAnsi(std::string_view ansi) {
    return Widen(CP_ACP, 0, ansi);
}

std::string NarrowToAnsi(std::wstring_view wide) {
    return Narrow(CP_ACP, 0, wide);
}

}  // namespace qrv::platform
