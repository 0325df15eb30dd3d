# Installs the build into a fresh prefix, checks what lies there, builds and runs a host that links
# the library through find_package(QRV), then packages that tree with the build's CPack settings
# and checks the archive.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DSOURCE_DIR=<consumer project> -DLIBRARY=<file name>
#         -DTOOL=<file name> -DGENERATOR=ZIP|TGZ [-DTOOLCHAIN=file] [-DEMULATOR=program]
#         -P check_package.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " shown)
        message(FATAL_ERROR "${shown}: ${status}\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

set(expected_files bin/${LIBRARY} bin/${TOOL} include/qrv/qrv.h lib/cmake/QRV/QRVConfig.cmake
    lib/cmake/QRV/QRVConfigVersion.cmake lib/cmake/QRV/QRVTargets.cmake)
if(GENERATOR STREQUAL "ZIP")
    list(APPEND expected_files README.md examples/ini/trace.ini examples/frames/comp-17-cylinder1-low.hex)
else()
    list(APPEND expected_files share/doc/QRV/README.md share/doc/QRV/examples/ini/trace.ini
        share/doc/QRV/examples/frames/comp-17-cylinder1-low.hex)
endif()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/install)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file IN LISTS expected_files)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# A host project configured against the installed package, with the build's own compiler.
# A cross toolchain searches packages only below its own root, so there the package is named.
if(TOOLCHAIN)
    set(package_options -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DQRV_DIR=${prefix}/lib/cmake/QRV)
else()
    set(package_options -DCMAKE_PREFIX_PATH=${prefix})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/consumer -DCMAKE_BUILD_TYPE=RelWithDebInfo ${package_options})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
file(GLOB consumer ${WORK_DIR}/consumer/qrv_consumer ${WORK_DIR}/consumer/qrv_consumer.exe)
run(${EMULATOR} ${consumer})
if(NOT out MATCHES "^v[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+ code 16")
    message(FATAL_ERROR "the host printed: ${out}")
endif()

# The package, with the build's CPack settings, made from the tree installed above: CPack's own
# install step would first build every target of the build, while other tests run.
file(WRITE ${WORK_DIR}/CPackConfig.cmake "include(\"${BUILD_DIR}/CPackConfig.cmake\")
set(CPACK_INSTALL_CMAKE_PROJECTS \"\")
set(CPACK_INSTALLED_DIRECTORIES \"${prefix};.\")
")
run(cpack -G ${GENERATOR} --config ${WORK_DIR}/CPackConfig.cmake -B ${WORK_DIR}/package)
file(GLOB archives ${WORK_DIR}/package/QRV-*.zip ${WORK_DIR}/package/QRV-*.tar.gz)
list(LENGTH archives count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package, found: ${archives}")
endif()
run(${CMAKE_COMMAND} -E tar tf ${archives})
foreach(file IN LISTS expected_files)
    if(NOT out MATCHES "(^|\n)QRV-[^/\n]+/${file}\n")
        message(FATAL_ERROR "not in ${archives}: ${file}\n${out}")
    endif()
endforeach()
