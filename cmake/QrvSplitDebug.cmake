# Install step: the installed binaries are stripped, and the debug information of each is kept
# beside it in <file>.debug, which the binary names in its .gnu_debuglink section (with a checksum),
# so that a debugger finds it there.
#   set(QRV_OBJCOPY <objcopy of the build>) set(QRV_SPLIT_DIR <dir>) set(QRV_SPLIT_FILES <names>)
#   include(QrvSplitDebug.cmake)

function(qrv_split_debug_run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${QRV_SPLIT_DIR} RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " shown)
        message(FATAL_ERROR "${shown}: ${status}\n${err}")
    endif()
endfunction()

foreach(file IN LISTS QRV_SPLIT_FILES)
    qrv_split_debug_run(${QRV_OBJCOPY} --only-keep-debug ${file} ${file}.debug)
    qrv_split_debug_run(${QRV_OBJCOPY} --strip-unneeded ${file})
    qrv_split_debug_run(${QRV_OBJCOPY} --add-gnu-debuglink=${file}.debug ${file})
    file(CHMOD ${QRV_SPLIT_DIR}/${file}.debug PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    message(STATUS "Stripped: ${QRV_SPLIT_DIR}/${file}, its debug information in ${file}.debug")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${QRV_SPLIT_DIR}/${file}.debug)
endforeach()
