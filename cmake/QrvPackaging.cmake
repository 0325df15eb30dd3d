# Installation and packages. The library lies beside the reference host qrv in bin/ (as its ini and
# log lie beside the library), both stripped, each with its debug information beside it in a
# .debug file (and the DLL with its PDB); then the public header, the README and the examples. A CMake package lets hosts
# that link the library use find_package(QRV) and the target QRV::QRV_vc80; on Windows lib/ holds
# the export table (QRV_vc80.def) and the import libraries of mingw (libQRV_vc80.dll.a) and of
# MSVC (QRV_vc80.lib).
#   cmake --install <build> --prefix <dir>
#   cpack --config <build>/CPackConfig.cmake     (QRV-<version>-win32.zip, -win64.zip, -linux-<cpu>.tar.gz)
if(NOT TARGET QRV_vc80)
    return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QRV_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/QRV)
# The package's name says its system: QRV-<version>-win32, -win64, -linux-x86_64.
if(WIN32)
    math(EXPR qrv_bits "8 * ${CMAKE_SIZEOF_VOID_P}")
    set(QRV_PACKAGE_SYSTEM win${qrv_bits})
else()
    set(QRV_PACKAGE_SYSTEM linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(QRV_PACKAGE_NAME QRV-${PROJECT_VERSION}-${QRV_PACKAGE_SYSTEM})
# A Windows user unpacks the ZIP and finds the README and the bindings for .NET and Python hosts at
# its top; Linux keeps its usual places.
if(WIN32)
    set(QRV_INSTALL_DOCDIR .)
    set(QRV_INSTALL_BINDINGSDIR bindings)
else()
    set(QRV_INSTALL_DOCDIR ${CMAKE_INSTALL_DOCDIR})
    set(QRV_INSTALL_BINDINGSDIR ${CMAKE_INSTALL_DATADIR}/QRV/bindings)
endif()

install(TARGETS QRV_vc80 EXPORT QRVTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/qrv/qrv.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qrv)
set(qrv_binaries $<TARGET_FILE_NAME:QRV_vc80>)
if(TARGET qrv)
    install(TARGETS qrv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND qrv_binaries $<TARGET_FILE_NAME:qrv>)
endif()
install(CODE "set(QRV_OBJCOPY \"${CMAKE_OBJCOPY}\")
set(QRV_SPLIT_DIR \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
set(QRV_SPLIT_FILES \"${qrv_binaries}\")
include(\"${CMAKE_CURRENT_LIST_DIR}/QrvSplitDebug.cmake\")")
if(WIN32)
    install(FILES ${PROJECT_SOURCE_DIR}/src/api/QRV_vc80.def $<TARGET_PROPERTY:QRV_vc80,QRV_MSVC_IMPORT_LIBRARY>
            DESTINATION ${CMAKE_INSTALL_LIBDIR})
    # The DLL's PDB beside it, for Visual Studio and WinDbg (QrvClangDll.cmake).
    install(FILES $<TARGET_FILE_DIR:QRV_vc80>/QRV_vc80.pdb DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${QRV_INSTALL_DOCDIR})
# The pages the README links to, in the same places relative to it, so that its links lead somewhere
# in the unpacked package too.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${QRV_INSTALL_DOCDIR}/docs)
install(FILES ${PROJECT_SOURCE_DIR}/bench/RESULTS.md DESTINATION ${QRV_INSTALL_DOCDIR}/bench)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/bindings/csharp DESTINATION ${QRV_INSTALL_BINDINGSDIR})
# The Python package holds the library, stripped as in bin/, so that "pip install" of its folder
# installs a package that finds its library beside itself.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/bindings/python DESTINATION ${QRV_INSTALL_BINDINGSDIR}
        PATTERN __pycache__ EXCLUDE PATTERN *.egg-info EXCLUDE PATTERN build EXCLUDE)
install(CODE "set(qrv_python_library \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QRV_INSTALL_BINDINGSDIR}/python/qrv/$<TARGET_FILE_NAME:QRV_vc80>\")
file(COPY_FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:QRV_vc80>\" \"\${qrv_python_library}\")
message(STATUS \"Installing: \${qrv_python_library}\")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${qrv_python_library}\")")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${QRV_INSTALL_DOCDIR}/examples)

install(EXPORT QRVTargets NAMESPACE QRV:: DESTINATION ${QRV_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QRVConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/QRVConfig.cmake INSTALL_DESTINATION ${QRV_INSTALL_CMAKEDIR})
# A package of the other bitness is refused with its bitness ("2.2.0.0 (32bit)"); the list of
# refused packages that find_package prints also names the package.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QRVConfigVersionBasic.cmake
    COMPATIBILITY SameMajorVersion)
file(READ ${CMAKE_CURRENT_BINARY_DIR}/QRVConfigVersionBasic.cmake qrv_version_check)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/QRVConfigVersion.cmake "${qrv_version_check}
if(PACKAGE_VERSION_UNSUITABLE AND PACKAGE_VERSION MATCHES \"bit\\\\)$\")
    set(PACKAGE_VERSION \"\${PACKAGE_VERSION}, the ${QRV_PACKAGE_SYSTEM} package\")
endif()
")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QRVConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/QRVConfigVersion.cmake
    DESTINATION ${QRV_INSTALL_CMAKEDIR})
if(NOT WIN32)
    # The linker option that puts $ORIGIN first in a host's RUNPATH (QRVConfig.cmake), in a response
    # file: on a command line each build tool would quote the "$" its own way.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/QRVOriginRunpath.rsp "-rpath=$ORIGIN\n")
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QRVOriginRunpath.rsp DESTINATION ${QRV_INSTALL_CMAKEDIR})
endif()

set(CPACK_PACKAGE_NAME QRV)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Verdicts for the result frames of engine tests")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_SYSTEM_NAME ${QRV_PACKAGE_SYSTEM})
set(CPACK_PACKAGE_FILE_NAME ${QRV_PACKAGE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
