# The C# binding under Mono against the built library: the binding's check program and the
# documented example, each compiled with mcs together with QrvNative.cs and run beside a copy of
# the library, as a .NET host lies beside it. The example's directory also holds an ini file that
# traces every call, so its log proves that the library beside the program served the call.
#   cmake -DMCS=<mcs> -DMONO=<mono> -DBINDING=<QrvNative.cs> -DCHECK=<BindingCheck.cs>
#         -DEXAMPLE=<JudgeFrame.cs> -DLIBRARY=<QRV_vc80.so> -DHEADER=<qrv.h> -DFRAMES=<dir>
#         -DINI=<trace.ini> -DVERSION=<2.2.0.0> -DQRV=<qrv> -DWORK_DIR=<dir> -P check_csharp_binding.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/described_tests.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_checked.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/check ${WORK_DIR}/example)
file(COPY ${LIBRARY} DESTINATION ${WORK_DIR}/check)
file(COPY ${LIBRARY} DESTINATION ${WORK_DIR}/example)
file(COPY_FILE ${INI} ${WORK_DIR}/example/QRV_vc80.ini)
described_tests(${QRV} ${WORK_DIR}/check/tests.txt)

run(${MCS} -warnaserror+ -out:${WORK_DIR}/check/BindingCheck.exe ${CHECK} ${BINDING})
run(${MCS} -warnaserror+ -out:${WORK_DIR}/example/JudgeFrame.exe ${EXAMPLE} ${BINDING})

run(${MONO} ${WORK_DIR}/check/BindingCheck.exe ${HEADER} ${FRAMES} ${VERSION} ${WORK_DIR}/check/tests.txt)
message(STATUS "${out}")

string(REPLACE "." "\\." version "${VERSION}")
run(${MONO} ${WORK_DIR}/example/JudgeFrame.exe)
if(NOT out MATCHES "^v${version}: code 17, cylinder 1 alone out of limits\n$")
    message(FATAL_ERROR "the C# example printed: ${out}")
endif()
file(READ ${WORK_DIR}/example/log.txt log)
if(NOT log MATCHES "- fnGetCodeForQRVCompTestII.*- ReturnValue : 0x11")
    message(FATAL_ERROR "the log beside the C# example's library does not show its call:\n${log}")
endif()
message(STATUS "C# example: ${out}")
