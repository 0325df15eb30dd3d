# Compile options shared by every target of the project.

add_compile_options(-Wall -Wextra -Wpedantic)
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
endif()

# Sanitizer builds (presets asan, tsan) set QRV_SANITIZE to a -fsanitize list.
set(QRV_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
if(QRV_SANITIZE)
    add_compile_options(-fsanitize=${QRV_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${QRV_SANITIZE})
endif()
