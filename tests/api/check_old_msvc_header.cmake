# Compiles old_msvc_host.c as Visual C++ 2005 does (clang in MSVC mode, _MSC_VER 1400), as C89 and
# as C++98, for 32-bit and 64-bit Windows, with no header on the include path but the library's
# own: no <stdint.h> can be reached. A file that includes <stdint.h> is compiled the same way
# first and must fail, which proves that none is there.
#   cmake -DCLANG=<clang> -DINCLUDE_DIR=<dir of qrv/qrv.h> -DSOURCE=<old_msvc_host.c>
#         -DWORK_DIR=<dir> -P check_old_msvc_header.cmake
cmake_minimum_required(VERSION 3.25)

# The compiler's own sized types (__int32) are the extension that the header uses on purpose there.
set(old_msvc -fms-compatibility-version=14.00 -nostdinc -fsyntax-only -Wall -Wextra -Wpedantic -Werror
    -Wno-language-extension-token)
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/includes_stdint.c "#include <stdint.h>\n")
execute_process(COMMAND ${CLANG} --target=i686-pc-windows-msvc ${old_msvc} ${WORK_DIR}/includes_stdint.c
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
    message(FATAL_ERROR "<stdint.h> is reachable with ${old_msvc}: the check would prove nothing")
endif()

set(standard_c c89)
set(standard_c++ c++98)
foreach(target i686-pc-windows-msvc x86_64-pc-windows-msvc)
    foreach(language c c++)
        execute_process(COMMAND ${CLANG} --target=${target} ${old_msvc} -x ${language} -std=${standard_${language}}
                                -I ${INCLUDE_DIR} ${SOURCE}
            RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "the header does not compile as Visual C++ 2005 (${target} ${language}):\n${out}${err}")
        endif()
    endforeach()
endforeach()
message(STATUS "qrv.h compiles as Visual C++ 2005 without <stdint.h>, C and C++, 32-bit and 64-bit")
