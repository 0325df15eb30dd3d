// Texts of the Windows side: paths travel through the seam in UTF-8 and are widened for the
// wide-character calls; texts that the system reads in the ANSI code page (ini names and values)
// are widened from it and narrowed back to it, as the ANSI functions do.
#pragma once

#include <string>
#include <string_view>

namespace qrv::platform {

// The UTF-16 text of a path of the seam: UTF-8, or, when it is not valid UTF-8, a text of the
// ANSI code page (as a command line gives it). Empty for an empty path.
std::wstring WidenPath(std::string_view path);
// The UTF-8 text of a UTF-16 text; empty when it is empty or holds a lone surrogate.
std::string NarrowToUtf8(std::wstring_view wide);

// The UTF-16 text of a text in the ANSI code page.
std::wstring WidenAnsi(std::string_view ansi);
// The text in the ANSI code page, with the code page's own stand-in for what it cannot hold.
std::string NarrowToAnsi(std::wstring_view wide);

}  // namespace qrv::platform
