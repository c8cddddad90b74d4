# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads variant, for std::thread).
# LARK_WIN_PREFIX in the environment names the folder the Windows libraries are installed into.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Only our own libraries: Debian ships a few MinGW builds (zlib) that must not be picked up instead.
set(CMAKE_FIND_ROOT_PATH $ENV{LARK_WIN_PREFIX})
set(CMAKE_PREFIX_PATH $ENV{LARK_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# MinGW declares localtime_r and gmtime_r only when asked for the POSIX thread-safe functions.
set(CMAKE_C_FLAGS_INIT "-D_POSIX_THREAD_SAFE_FUNCTIONS")
set(CMAKE_CXX_FLAGS_INIT "-D_POSIX_THREAD_SAFE_FUNCTIONS")
