# Cross build of the 32-bit Windows library with Debian's mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QRV_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
