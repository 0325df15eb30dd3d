# Cross build of the 32-bit Windows library with Debian's mingw-w64; the thread model of the
# compilers is chosen in mingw-thread-model.cmake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-thread-model.cmake)

set(QRV_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${QRV_MINGW_PREFIX}-gcc-${QRV_MINGW_THREAD_MODEL})
set(CMAKE_CXX_COMPILER ${QRV_MINGW_PREFIX}-g++-${QRV_MINGW_THREAD_MODEL})
set(CMAKE_RC_COMPILER ${QRV_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${QRV_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${QRV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every Windows executable of the build (tests, tools) runs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
