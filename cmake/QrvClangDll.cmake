# The Windows DLL built by clang and linked by lld, against the runtime of the toolchain's GCC
# (mingw-w64, the win32 thread model, linked in statically): lld writes a PDB beside the DLL, which
# the DLL names in its CodeView record, so that Visual Studio and WinDbg find its functions and
# source lines. Everything else of the Windows builds is built by GCC, which loads and checks this
# DLL. The debug information is written twice: CodeView for the PDB, DWARF for gdb (the .debug
# file of the packages).
#   qrv_sources_of(<variable> <library targets...>)   the absolute paths of their sources
#   qrv_compile_with_clang(<target>)                   its sources compiled by clang
#   qrv_build_dll_with_clang(<shared library target>)  compiled and linked by clang and lld

function(qrv_sources_of variable)
    set(sources "")
    foreach(library IN LISTS ARGN)
        get_target_property(directory ${library} SOURCE_DIR)
        get_target_property(own ${library} SOURCES)
        foreach(source IN LISTS own)
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${directory})
            list(APPEND sources ${source})
        endforeach()
    endforeach()
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# The directory of the GCC runtime (libstdc++, libgcc and GCC's start files) of the toolchain.
function(qrv_gcc_runtime_directory variable)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name OUTPUT_VARIABLE libgcc
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    get_filename_component(runtime ${libgcc} DIRECTORY)
    set(${variable} ${runtime} PARENT_SCOPE)
endfunction()

function(qrv_compile_with_clang target)
    find_program(QRV_CLANGXX clang++ REQUIRED)
    qrv_gcc_runtime_directory(runtime)
    set(launcher ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/clang-for-mingw)
    set_target_properties(${target} PROPERTIES
        CXX_COMPILER_LAUNCHER "${launcher};compile;${QRV_CLANGXX};${QRV_MINGW_PREFIX};${runtime}")
    target_compile_options(${target} PRIVATE -gdwarf-4 -gcodeview)
endfunction()

function(qrv_build_dll_with_clang target)
    qrv_compile_with_clang(${target})
    qrv_gcc_runtime_directory(runtime)
    set(launcher ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/clang-for-mingw)
    set_target_properties(${target} PROPERTIES
        CXX_LINKER_LAUNCHER "${launcher};link;${QRV_CLANGXX};${QRV_MINGW_PREFIX};${runtime}")

    # The PDB beside the DLL, named in the DLL by its file name only. lld writes the sources'
    # paths, relative to the source tree by the prefix map of every build, under the fixed root
    # QRV_PDB_SOURCE_ROOT, since a PDB holds absolute paths.
    set(pdb $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.pdb)
    target_link_options(${target} PRIVATE -Wl,--pdb=${pdb} -Wl,--Xlink=-pdbaltpath:%_PDB%
                        -Wl,--Xlink=-pdbsourcepath:${QRV_PDB_SOURCE_ROOT})
    set_property(TARGET ${target} APPEND PROPERTY ADDITIONAL_CLEAN_FILES ${pdb})
    set_target_properties(${target} PROPERTIES QRV_PDB ${pdb})

    # 32-bit: clang would take mingw-w64's crtbegin.o, which does not register the DWARF unwind
    # tables of GCC's i686 runtime, so that the first exception would end the process. GCC's own
    # start files are named instead: crtbegin.o before the objects, crtend.o after them.
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$")
        target_link_options(${target} PRIVATE -nostartfiles ${CMAKE_FIND_ROOT_PATH}/lib/dllcrt2.o
                            ${runtime}/crtbegin.o)
        target_link_libraries(${target} PRIVATE ${runtime}/crtend.o)
    endif()
endfunction()
