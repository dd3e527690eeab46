# Cross-compiling with Debian's MinGW-w64 (the posix thread model, which
# std::thread needs). MINGW_ARCH picks the target: x86_64 or i686.
set(MINGW_ARCH "" CACHE STRING "MinGW-w64 target processor: x86_64 or i686")
if(NOT MINGW_ARCH MATCHES "^(x86_64|i686)$")
  message(FATAL_ERROR "MINGW_ARCH must be x86_64 or i686, not '${MINGW_ARCH}'")
endif()
# try_compile projects load this file again and need the choice too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_ARCH)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${MINGW_ARCH})
set(TOOLCHAIN_PREFIX ${MINGW_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
