// The report page's own script and style, from outputs/page/report.js and report.css, embedded
// when the tool is built, and the content security policy that lets the page run them and
// nothing else: no other script, no request of any kind.
#pragma once

#include <string_view>

namespace qrv::tool {

std::string_view PageScript();
std::string_view PageStyle();
std::string_view PageContentSecurityPolicy();

}  // namespace qrv::tool
