# Installs the build into a fresh prefix, packages that tree with the build's CPack settings,
# unpacks the archive and checks what it holds, as an integrator receives it: stripped binaries
# whose debug files a debugger finds, the header, the CMake package and, for Windows, the .def file
# and both import libraries. Hosts are built against the unpacked tree and run: one through
# find_package(QRV) with the build's own compiler, and for Windows one compiled for the MSVC target
# and linked against QRV_vc80.lib. The package of the other bitness is refused by find_package.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DSOURCE_DIR=<consumer project> -DLIBRARY=<file name>
#         -DTOOL=<file name> -DGENERATOR=ZIP|TGZ -DPACKAGE=<archive name without extension>
#         -DVERSION=<project version> -DOBJDUMP=<objdump> -DGDB=<gdb> -DSOURCE_TREE=<source dir>
#         [-DPYTHON=<python3>] [-DPDB_SCRIPT=check_pdb.cmake -DPDBUTIL=... -DSYMBOLIZER=... -DREADOBJ=...
#          -DPDB_SOURCE_ROOT=...]
#         -DFOREIGN_TOOLCHAIN=<toolchain file of another system, or native> -DFOREIGN_REFUSAL=<regex>
#         [-DTOOLCHAIN=file -DOTHER_TOOLCHAIN=file -DEMULATOR=program -DBITS=32|64
#          -DMSVC_HOST_SCRIPT=check_msvc_link.cmake -DMSVC_HOST_SOURCE=msvc_host.c
#          -DCLANG=... -DLLD_LINK=... -DDLLTOOL=...]
#         -P check_package.cmake
cmake_minimum_required(VERSION 3.25)

# Runs a command; its output in out. Wine now and then fails to start a program right after another
# Wine program ended ("ShellExecuteEx failed"), before any of its code runs: such a start is tried
# once more.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 AND err MATCHES "ShellExecuteEx failed")
        execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    endif()
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " shown)
        message(FATAL_ERROR "${shown}: ${status}\n${out}\n${err}")
    endif()
    string(REPLACE "\r\n" "\n" out "${out}")
    set(out "${out}" PARENT_SCOPE)
endfunction()

set(binaries bin/${LIBRARY} bin/${TOOL})
set(expected_files ${binaries} bin/${LIBRARY}.debug bin/${TOOL}.debug include/qrv/qrv.h
    lib/cmake/QRV/QRVConfig.cmake lib/cmake/QRV/QRVConfigVersion.cmake lib/cmake/QRV/QRVTargets.cmake)
if(GENERATOR STREQUAL "ZIP")
    set(bindings bindings)
    set(docs .)
    list(APPEND expected_files bin/QRV_vc80.pdb lib/QRV_vc80.def lib/QRV_vc80.lib lib/libQRV_vc80.dll.a README.md
        examples/ini/trace.ini examples/frames/comp-17-cylinder1-low.hex)
    set(extension zip)
else()
    set(bindings share/QRV/bindings)
    set(docs share/doc/QRV)
    list(APPEND expected_files share/doc/QRV/README.md share/doc/QRV/examples/ini/trace.ini
        share/doc/QRV/examples/frames/comp-17-cylinder1-low.hex)
    set(extension tar.gz)
endif()
# The pages that the README links to lie where its links lead.
list(APPEND expected_files ${docs}/docs/faults.md ${docs}/docs/hosts.md ${docs}/bench/RESULTS.md)
list(APPEND expected_files ${bindings}/csharp/QrvNative.cs ${bindings}/csharp/examples/JudgeFrame.cs
    ${bindings}/python/pyproject.toml ${bindings}/python/qrv/__init__.py ${bindings}/python/qrv/${LIBRARY}
    ${bindings}/python/examples/judge_frame.py)
string(REPLACE "." "\\." version_pattern "${VERSION}")

# ---- The package, made from an installed tree -----------------------------------------------
# CPack's own install step would first build every target of the build, while other tests run.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/install)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
file(WRITE ${WORK_DIR}/CPackConfig.cmake "include(\"${BUILD_DIR}/CPackConfig.cmake\")
set(CPACK_INSTALL_CMAKE_PROJECTS \"\")
set(CPACK_INSTALLED_DIRECTORIES \"${prefix};.\")
")
run(cpack -G ${GENERATOR} --config ${WORK_DIR}/CPackConfig.cmake -B ${WORK_DIR}/package)
file(GLOB archives ${WORK_DIR}/package/QRV-*.zip ${WORK_DIR}/package/QRV-*.tar.gz)
if(NOT archives STREQUAL "${WORK_DIR}/package/${PACKAGE}.${extension}")
    message(FATAL_ERROR "expected the one package ${PACKAGE}.${extension}, found: ${archives}")
endif()

# ---- What the unpacked archive holds --------------------------------------------------------
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archives} WORKING_DIRECTORY ${WORK_DIR}/unpacked
    RESULT_VARIABLE status)
set(root ${WORK_DIR}/unpacked/${PACKAGE})
if(NOT status EQUAL 0 OR NOT IS_DIRECTORY ${root})
    message(FATAL_ERROR "${archives} does not unpack into ${PACKAGE}/")
endif()
foreach(file IN LISTS expected_files)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "not in ${archives}: ${file}")
    endif()
endforeach()

# Each binary is stripped and links its debug file, which holds the debug information; the
# debugger finds it there (it checks the link's checksum) and knows the source line of a function.
set(functions ${LIBRARY} fnGetVersion ${TOOL} main)
foreach(binary IN LISTS binaries)
    run(${OBJDUMP} -h ${root}/${binary})
    if(out MATCHES "\\.debug_info" OR NOT out MATCHES "\\.gnu_debuglink")
        message(FATAL_ERROR "${binary} is not stripped, or names no debug file:\n${out}")
    endif()
    run(${OBJDUMP} -h ${root}/${binary}.debug)
    if(NOT out MATCHES "\\.debug_info")
        message(FATAL_ERROR "${binary}.debug holds no debug information:\n${out}")
    endif()
    get_filename_component(name ${binary} NAME)
    list(FIND functions ${name} at)
    math(EXPR at "${at} + 1")
    list(GET functions ${at} function)
    run(${GDB} -nx -batch -ex "info line ${function}" ${root}/${binary})
    if(NOT out MATCHES "Line [0-9]+ of \"[^\"]+\" starts at address [^\n]*<${function}\\(" OR out MATCHES "mismatch")
        message(FATAL_ERROR "the debugger finds no source line of ${function} in ${binary}:\n${out}")
    endif()
endforeach()

# No debug file names the build machine's source tree: each names the sources by their paths in it
# (the PDB's sources are checked below, by their names in it).
file(GLOB debug_files RELATIVE ${root} ${root}/bin/*.debug)
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" source_tree_pattern "${SOURCE_TREE}")
foreach(file IN LISTS debug_files binaries)
    file(STRINGS ${root}/${file} leaks REGEX "${source_tree_pattern}" LIMIT_COUNT 1)
    if(leaks)
        message(FATAL_ERROR "${file} names the build machine's ${SOURCE_TREE}: ${leaks}")
    endif()
endforeach()
if(PDB_SCRIPT)
    # The DLL as shipped, stripped, still names its PDB, which matches it.
    run(${CMAKE_COMMAND} -DLIBRARY=${root}/bin/${LIBRARY} -DEXPORT_TABLE=${root}/lib/QRV_vc80.def
        -DPDBUTIL=${PDBUTIL} -DSYMBOLIZER=${SYMBOLIZER} -DREADOBJ=${READOBJ} -DOBJDUMP=${OBJDUMP}
        -DSOURCE_ROOT=${PDB_SOURCE_ROOT} -DSOURCE_TREE=${SOURCE_TREE} -P ${PDB_SCRIPT})
endif()

# ---- Hosts built against the unpacked tree --------------------------------------------------
run(${EMULATOR} ${root}/bin/${TOOL} version)
if(NOT out MATCHES "^v${version_pattern}\nlibrary: [^\n]*${LIBRARY}\n$")
    message(FATAL_ERROR "the packaged qrv printed: ${out}")
endif()

# The packaged Python package finds the library that it holds (Linux: the system's Python).
if(PYTHON)
    run(${CMAKE_COMMAND} -E env PYTHONPATH=${root}/${bindings}/python PYTHONDONTWRITEBYTECODE=1 ${PYTHON}
        ${root}/${bindings}/python/examples/judge_frame.py)
    if(NOT out MATCHES "^v${version_pattern}: code 17, ")
        message(FATAL_ERROR "the packaged Python example printed: ${out}")
    endif()
endif()

# A host project that finds the package, with the build's own compiler. A cross toolchain searches
# packages only below its own root, so there the package is named.
if(TOOLCHAIN)
    set(package_options -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DQRV_DIR=${root}/lib/cmake/QRV)
else()
    set(package_options -DCMAKE_PREFIX_PATH=${root})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/consumer -DCMAKE_BUILD_TYPE=RelWithDebInfo ${package_options})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
file(GLOB consumer ${WORK_DIR}/consumer/qrv_consumer ${WORK_DIR}/consumer/qrv_consumer.exe)
# The recipe puts the library beside the host, which loads that copy on every system: the ini file
# beside the host is read and the log is written there, not in the package.
file(COPY_FILE ${root}/${docs}/examples/ini/trace.ini ${WORK_DIR}/consumer/QRV_vc80.ini)
run(${EMULATOR} ${consumer})
if(NOT out MATCHES "^v${version_pattern} code 16")
    message(FATAL_ERROR "the host built with find_package(QRV) printed: ${out}")
endif()
if(EXISTS ${WORK_DIR}/consumer/log.txt)
    file(READ ${WORK_DIR}/consumer/log.txt log)
endif()
if(NOT log MATCHES "- fnGetCodeForQRVCompTestII.*- ReturnValue : 0x10" OR EXISTS ${root}/bin/log.txt)
    message(FATAL_ERROR "the host built with find_package(QRV) did not load the library beside it: no log of its "
                        "call in ${WORK_DIR}/consumer/log.txt")
endif()

# A project for another system does not take this package: find_package says which package it needs.
if(FOREIGN_TOOLCHAIN STREQUAL "native")
    set(foreign_options)
else()
    set(foreign_options -DCMAKE_TOOLCHAIN_FILE=${FOREIGN_TOOLCHAIN})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/foreign-consumer ${foreign_options}
                        -DQRV_DIR=${root}/lib/cmake/QRV
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \n]+" " " err "${err}")
if(status EQUAL 0 OR NOT err MATCHES "${FOREIGN_REFUSAL}")
    message(FATAL_ERROR "a project for another system was not refused the package with '${FOREIGN_REFUSAL}':\n${out}${err}")
endif()

if(GENERATOR STREQUAL "ZIP")
    # An MSVC-format link against the packaged QRV_vc80.lib.
    run(${CMAKE_COMMAND} -DCLANG=${CLANG} -DLLD_LINK=${LLD_LINK} -DDLLTOOL=${DLLTOOL} -DBITS=${BITS}
        -DIMPORT_LIBRARY=${root}/lib/QRV_vc80.lib -DLIBRARY=${root}/bin/${LIBRARY} -DINCLUDE_DIR=${root}/include
        -DSOURCE=${MSVC_HOST_SOURCE} -DWORK_DIR=${WORK_DIR}/msvc-host -DEXPECT_VERSION=${VERSION}
        -DEMULATOR=${EMULATOR} -P ${MSVC_HOST_SCRIPT})

    # A host of the other bitness does not take this package: find_package says which it is.
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/other-consumer
                            -DCMAKE_TOOLCHAIN_FILE=${OTHER_TOOLCHAIN} -DQRV_DIR=${root}/lib/cmake/QRV
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \n]+" " " err "${err}")
    if(status EQUAL 0 OR NOT err MATCHES "QRVConfig\\.cmake, version: ${version_pattern} \\(${BITS}bit\\), the win${BITS} package")
        message(FATAL_ERROR "a host of the other bitness was configured with the ${BITS}-bit package:\n${out}${err}")
    endif()
endif()
message(STATUS "${archives}: contents, debug files and hosts as expected")
