# Builds the host msvc_host.c as an MSVC project would: compiled by clang for the MSVC target,
# linked by lld-link against the MSVC import library QRV_vc80.lib, with no C runtime; then runs it
# beside the DLL and checks the codes and the version it reports.
#   cmake -DCLANG=<clang> -DLLD_LINK=<lld-link> -DDLLTOOL=<llvm-dlltool> -DBITS=32|64
#         -DIMPORT_LIBRARY=<QRV_vc80.lib> -DLIBRARY=<QRV_vc80.dll> -DINCLUDE_DIR=<dir of qrv/qrv.h>
#         -DSOURCE=<msvc_host.c> -DWORK_DIR=<dir> -DEXPECT_VERSION=<2.2.0.0> [-DEMULATOR=<program>]
#         -P check_msvc_link.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_checked.cmake)

if(BITS EQUAL 32)
    set(target i686-pc-windows-msvc)
    set(machine i386)
    # The Windows functions use the stdcall convention on x86: their names carry the size of their
    # arguments, which the DLL's own export names do not.
    set(kernel32_exports GetStdHandle@4 WriteFile@20 ExitProcess@4)
    set(kill_at -k)
    # stdcall as the host's default convention (MSVC's /Gz): the header must make the calls cdecl.
    set(default_convention -mrtd)
else()
    set(target x86_64-pc-windows-msvc)
    set(machine i386:x86-64)
    set(kernel32_exports GetStdHandle WriteFile ExitProcess)
    set(kill_at)
    set(default_convention)
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# The host's only other import library: the three kernel32 functions it calls.
list(JOIN kernel32_exports "\n" exports)
file(WRITE ${WORK_DIR}/kernel32.def "LIBRARY kernel32.dll\nEXPORTS\n${exports}\n")
run(${DLLTOOL} -m ${machine} ${kill_at} -d ${WORK_DIR}/kernel32.def -l ${WORK_DIR}/kernel32.lib)

run(${CLANG} --target=${target} ${default_convention} -std=c11 -ffreestanding -O2 -Wall -Wextra -Werror -I ${INCLUDE_DIR}
    -c ${SOURCE} -o ${WORK_DIR}/msvc_host.obj)
run(${LLD_LINK} -nologo -subsystem:console -entry:HostMain -nodefaultlib -out:${WORK_DIR}/msvc_host.exe
    ${WORK_DIR}/msvc_host.obj ${IMPORT_LIBRARY} ${WORK_DIR}/kernel32.lib)
file(COPY ${LIBRARY} DESTINATION ${WORK_DIR})

execute_process(COMMAND ${EMULATOR} ${WORK_DIR}/msvc_host.exe WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "." "\\." version "${EXPECT_VERSION}")
if(NOT status EQUAL 0 OR NOT out MATCHES "^v${version} comp 17 hp 22 runup 20 short 255\n$")
    message(FATAL_ERROR "the host linked against ${IMPORT_LIBRARY} exited with ${status} and printed:\n${out}${err}")
endif()
message(STATUS "${BITS}-bit host linked against ${IMPORT_LIBRARY}: ${out}")
