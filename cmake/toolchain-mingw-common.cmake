# The part of the Windows cross toolchains (Debian's mingw-w64) that the 32-bit and the 64-bit
# build share. The including toolchain file sets CMAKE_SYSTEM_PROCESSOR and QRV_MINGW_PREFIX, the
# target triplet of the compilers (i686-w64-mingw32, x86_64-w64-mingw32).

# The thread model of the compilers of every Windows build: Debian installs each mingw-w64 compiler
# as <triplet>-g++-posix and <triplet>-g++-win32.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-thread-model.cmake)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${QRV_MINGW_PREFIX}-gcc-${QRV_MINGW_THREAD_MODEL})
set(CMAKE_CXX_COMPILER ${QRV_MINGW_PREFIX}-g++-${QRV_MINGW_THREAD_MODEL})
set(CMAKE_RC_COMPILER ${QRV_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${QRV_MINGW_PREFIX}-objdump)
set(CMAKE_OBJCOPY ${QRV_MINGW_PREFIX}-objcopy)
set(CMAKE_STRIP ${QRV_MINGW_PREFIX}-strip)

set(CMAKE_FIND_ROOT_PATH /usr/${QRV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every Windows executable of the build (tests, tools) runs under Wine; one 64-bit Wine prefix
# runs the programs of both builds.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
