# Writes the C++ source of the report page's script and style (outputs/page_assets.h):
#   cmake -DSCRIPT=report.js -DSTYLE=report.css -DOUTPUT=page_assets.cpp -P embed_assets.cmake
# Each file becomes a raw string literal, and the page's content security policy names the
# SHA-256 of each, so that the browser runs that script and that style and nothing else.

file(READ "${SCRIPT}" script)
file(READ "${STYLE}" style)
set(delimiter "qrv_page")

# Checks that the file can stand in its element and in a raw string literal as it is.
function(check_embeddable path content element)
    string(TOLOWER "${content}" lower)
    foreach(forbidden "</${element}" "<!--" ")${delimiter}\"")
        string(FIND "${lower}" "${forbidden}" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "${path} holds \"${forbidden}\", which cannot stand in the page as it is")
        endif()
    endforeach()
endfunction()
check_embeddable("${SCRIPT}" "${script}" script)
check_embeddable("${STYLE}" "${style}" style)

# The base64 form of a SHA-256 given in hex, as a content security policy writes a hash.
function(sha256_base64 content result)
    string(SHA256 hex "${content}")
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    set(encoded "")
    # 32 bytes: ten groups of three bytes (four characters each), then two bytes and one "=".
    foreach(group RANGE 0 10)
        math(EXPR start "${group} * 6")
        string(SUBSTRING "${hex}" ${start} 6 digits)
        string(LENGTH "${digits}" length)
        math(EXPR value "0x${digits}")
        set(characters 4)
        if(length EQUAL 4)
            math(EXPR value "${value} << 8")
            set(characters 3)
        endif()
        foreach(shift 18 12 6 0)
            if(characters GREATER 0)
                math(EXPR index "(${value} >> ${shift}) & 63")
                string(SUBSTRING "${alphabet}" ${index} 1 character)
                string(APPEND encoded "${character}")
                math(EXPR characters "${characters} - 1")
            endif()
        endforeach()
    endforeach()
    set(${result} "${encoded}=" PARENT_SCOPE)
endfunction()
sha256_base64("${script}" script_hash)
sha256_base64("${style}" style_hash)
set(policy "default-src 'none'; script-src 'sha256-${script_hash}'; style-src 'sha256-${style_hash}'; base-uri 'none'; form-action 'none'")

file(WRITE "${OUTPUT}.new" "// Written by outputs/page/embed_assets.cmake from report.js and report.css: edit those.
#include \"outputs/page_assets.h\"

namespace qrv::tool {

std::string_view PageScript() {
    return R\"${delimiter}(${script})${delimiter}\";
}

std::string_view PageStyle() {
    return R\"${delimiter}(${style})${delimiter}\";
}

std::string_view PageContentSecurityPolicy() {
    return \"${policy}\";
}

}  // namespace qrv::tool
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
