# qrv handed a library it cannot load: one of another bitness or system, or a file that is no
# library at all. Each time qrv names the file, what it is, what qrv itself is and which qrv to use
# instead, with the status of an unusable library (4). The libraries of other machines are made
# with clang and lld, which build for every target without a runtime.

find_program(QRV_CLANG clang REQUIRED)
find_program(QRV_LLD_LINK lld-link REQUIRED)
find_program(QRV_LD_LLD ld.lld REQUIRED)

set(foreign_source ${CMAKE_CURRENT_SOURCE_DIR}/foreign_library.c)
set(foreign_dir ${CMAKE_CURRENT_BINARY_DIR}/foreign)

# qrv_foreign_library(<file name> <clang target> PE|ELF): the library foreign/<file name>.
function(qrv_foreign_library file target format)
    set(object ${foreign_dir}/${file}.o)
    set(library ${foreign_dir}/${file})
    if(format STREQUAL "PE")
        set(link ${QRV_LLD_LINK} -dll -noentry -nodefaultlib -export:foreign_function ${object} -out:${library})
        set(pic)
    else()
        set(link ${QRV_LD_LLD} -shared ${object} -o ${library})
        set(pic -fPIC)
    endif()
    add_custom_command(OUTPUT ${library}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${foreign_dir}
        COMMAND ${QRV_CLANG} --target=${target} ${pic} -O2 -c ${foreign_source} -o ${object}
        COMMAND ${link}
        DEPENDS ${foreign_source}
        COMMENT "Library for ${target}: ${file}"
        VERBATIM)
    set_property(DIRECTORY APPEND PROPERTY qrv_foreign_libraries ${library})
endfunction()

# What this build's qrv is, as it says so in its messages.
if(WIN32)
    math(EXPR tool_bits "8 * ${CMAKE_SIZEOF_VOID_P}")
    if(tool_bits EQUAL 32)
        set(tool_machine x86)
    else()
        set(tool_machine x86-64)
    endif()
    set(this_tool "this qrv\\.exe is a ${tool_bits}-bit Windows program \\(${tool_machine}\\)")
    set(tool_loads "this qrv\\.exe loads a ${tool_bits}-bit Windows DLL \\(${tool_machine}\\)")
    set(own_suffix "windows-${tool_machine}.dll")
elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    set(this_tool "this qrv is a 64-bit Linux program \\(x86-64\\)")
    set(tool_loads "this qrv loads a 64-bit ELF shared library \\(x86-64\\)")
    set(own_suffix "linux-x86-64.so")
else()
    message(STATUS "qrv with foreign libraries is checked on x86-64 Linux and on Windows only")
    return()
endif()

# file name | clang target | format | what it is | the qrv that loads it
set(foreign_kinds
    "windows-x86.dll|i686-pc-windows-msvc|PE|a 32-bit Windows DLL \\(x86\\)|the 32-bit qrv\\.exe of the win32 package"
    "windows-x86-64.dll|x86_64-pc-windows-msvc|PE|a 64-bit Windows DLL \\(x86-64\\)|the 64-bit qrv\\.exe of the win64 package"
    "linux-x86.so|i386-linux-gnu|ELF|a 32-bit ELF shared library \\(x86\\)|a qrv built for 32-bit Linux on x86"
    "linux-x86-64.so|x86_64-linux-gnu|ELF|a 64-bit ELF shared library \\(x86-64\\)|the qrv of the Linux package"
    "linux-aarch64.so|aarch64-linux-gnu|ELF|a 64-bit ELF shared library \\(AArch64\\)|a qrv built for 64-bit Linux on AArch64")
foreach(kind IN LISTS foreign_kinds)
    string(REPLACE "|" ";" fields "${kind}")
    list(GET fields 0 file)
    list(GET fields 1 target)
    list(GET fields 2 format)
    list(GET fields 3 what)
    list(GET fields 4 use)
    qrv_foreign_library(${file} ${target} ${format})
    string(REPLACE "." "\\." file_pattern "${file}")
    if(file STREQUAL own_suffix)
        # A library of qrv's own kind loads; it lacks the exports.
        qrv_tool_check(library.of_its_own_kind.${file} STATUS 4 ERR "the library [^\n]*${file_pattern} has no export fnGetCodeForQRVCompTestII"
            ARGS --lib ${foreign_dir}/${file} version)
    else()
        qrv_tool_check(library.of_another_kind.${file} STATUS 4
            ERR "cannot load the library [^\n]*${file_pattern}: it is ${what}, and ${this_tool}: use ${use}\n$"
            ARGS --lib ${foreign_dir}/${file} version)
    endif()
endforeach()
get_property(foreign_libraries DIRECTORY PROPERTY qrv_foreign_libraries)
add_custom_target(qrv_foreign_libraries ALL DEPENDS ${foreign_libraries})

# Files that are no library at all.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/empty-library${CMAKE_SHARED_LIBRARY_SUFFIX} "")
qrv_tool_check(library.empty_file STATUS 4
    ERR "cannot load the library [^\n]*empty-library[^\n]*: the file is empty: it is not a library; ${tool_loads}\n$"
    ARGS --lib ${CMAKE_CURRENT_BINARY_DIR}/empty-library${CMAKE_SHARED_LIBRARY_SUFFIX} version)
qrv_tool_check(library.text_file STATUS 4
    ERR "cannot load the library [^\n]*comp-16-all-within\\.hex: the file holds text: it is not a library; ${tool_loads}\n$"
    ARGS run comp ${KR5M_P12_01} --hex-file ${frames}/comp-16-all-within.hex --lib ${frames}/comp-16-all-within.hex)
qrv_tool_check(library.binary_bytes STATUS 4
    ERR "cannot load the library [^\n]*comp-17-cylinder1-low\\.bin: the file is not a library: it is neither a Windows DLL \\(PE\\) nor an ELF file; ${tool_loads}\n$"
    ARGS --lib ${frames}/comp-17-cylinder1-low.bin version)
