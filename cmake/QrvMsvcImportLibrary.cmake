# The import library that MSVC's linker reads, QRV_vc80.lib, made from the DLL's export table (the
# .def file) with llvm-dlltool. It lies beside the mingw import library (libQRV_vc80.dll.a), and the
# library target carries its path in the property QRV_MSVC_IMPORT_LIBRARY.
#   qrv_add_msvc_import_library(<library target> <.def file>)

function(qrv_add_msvc_import_library target def)
    find_program(QRV_LLVM_DLLTOOL llvm-dlltool REQUIRED)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(machine i386:x86-64)
    else()
        set(machine i386)
    endif()
    get_target_property(name ${target} OUTPUT_NAME)
    set(library ${CMAKE_CURRENT_BINARY_DIR}/${name}.lib)
    add_custom_command(OUTPUT ${library}
        COMMAND ${QRV_LLVM_DLLTOOL} -m ${machine} -d ${def} -l ${library}
        DEPENDS ${def}
        COMMENT "MSVC import library ${name}.lib (${machine})"
        VERBATIM)
    add_custom_target(${target}_msvc_import_library ALL DEPENDS ${library})
    set_target_properties(${target} PROPERTIES QRV_MSVC_IMPORT_LIBRARY ${library})
endfunction()
