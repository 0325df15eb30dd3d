# Compile options shared by every target of the project.

add_compile_options(-Wall -Wextra -Wpedantic)
# The debug information names each source by its path in the source tree ("./src/log/c_logger.cpp"),
# not by the build machine's directories, so that a debugger is pointed at any copy of the sources.
# The compiler's working directory, the target's build directory, is named "." (the later map wins
# where both apply), so that the sources' relative paths are relative to the source tree.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. "-fdebug-prefix-map=$<TARGET_PROPERTY:BINARY_DIR>=.")
# A PDB holds absolute paths: there the sources' paths stand under this root (QrvClangDll.cmake).
set(QRV_PDB_SOURCE_ROOT "C:/QRV-source")
# Doubles are rounded exactly as IEEE 754 double arithmetic on every build: no fused multiply-add,
# and on i686 SSE2 instead of the x87 unit with its 80-bit registers.
add_compile_options(-ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$")
    add_compile_options(-msse2 -mfpmath=sse)
endif()

if(WIN32)
    # Windows 7 API level; no Unicode default so that the A and W calls are chosen explicitly.
    add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)
    # Everything of the compiler's runtime is linked in: the DLL and the executables need only
    # Windows' own DLLs.
    add_link_options(-static -static-libgcc -static-libstdc++)
    # A build tree keeps the compilers of its first configure; one made before the thread model
    # was chosen would silently build with the other runtime.
    if(QRV_MINGW_THREAD_MODEL AND NOT CMAKE_CXX_COMPILER MATCHES "-${QRV_MINGW_THREAD_MODEL}$")
        message(FATAL_ERROR "${CMAKE_BINARY_DIR} was configured with ${CMAKE_CXX_COMPILER}, not the "
                            "${QRV_MINGW_THREAD_MODEL}-thread-model compiler: remove that build directory")
    endif()
endif()

# Sanitizer builds (presets asan, tsan) set QRV_SANITIZE to a -fsanitize list.
set(QRV_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
if(QRV_SANITIZE)
    add_compile_options(-fsanitize=${QRV_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${QRV_SANITIZE})
endif()

# The library's own frames stay small: a host may call it on a thread with a small stack (a 64 KiB
# stack is tested), so no function of the library keeps more than a few KiB on it. src/ adds these
# options to its targets; sanitizer builds enlarge every frame and are left out.
set(QRV_LIBRARY_FRAME_LIMIT 4096)
set(QRV_LIBRARY_COMPILE_OPTIONS "")
if(NOT QRV_SANITIZE)
    set(QRV_LIBRARY_COMPILE_OPTIONS -Werror=frame-larger-than=${QRV_LIBRARY_FRAME_LIMIT})
endif()
