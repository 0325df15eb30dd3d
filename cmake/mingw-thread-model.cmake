# The thread model of Debian's mingw-w64 compilers for every Windows build (included by each
# cmake/toolchain-mingw-*.cmake).
#
# win32 (the default): the compilers i686-w64-mingw32-g++-win32 and x86_64-w64-mingw32-g++-win32
# (packages g++-mingw-w64-i686-win32, g++-mingw-w64-x86-64-win32). Their runtime uses the Win32
# thread-local storage calls directly, without winpthreads. It still keeps a few things of each
# load of a DLL that none of its code gives back (the unwinder's lock on i686, a thread-local
# storage index and a semaphore of the exception state, the emergency memory for exceptions); the
# library's unload step gives those back itself (src/api/win32_runtime_resources.cpp), so a host
# can load and unload QRV_vc80.dll any number of times. Their libstdc++ (GCC 12) has no
# std::mutex, std::thread or std::call_once: the library locks through its platform seam, the
# tests start threads through tests/support/host_thread.h.
#
# posix: the compilers ...-g++-posix link winpthreads into every program and DLL; its
# thread-local storage index is taken at each load of a DLL and never freed, so a host that loads
# the DLL again and again runs out of indices after about a thousand loads. Only the benchmark
# program is built this way (Google Benchmark needs std::mutex and std::thread), in a tree of its
# own (bench/CMakeLists.txt); it loads the DLL of the win32 tree.
set(QRV_MINGW_THREAD_MODEL win32 CACHE STRING "Thread model of the mingw-w64 compilers: win32 or posix")
set_property(CACHE QRV_MINGW_THREAD_MODEL PROPERTY STRINGS win32 posix)
# The checks that CMake compiles while configuring use the same compilers.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QRV_MINGW_THREAD_MODEL)
