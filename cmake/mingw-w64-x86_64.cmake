# Cross-building for 64-bit Windows on Debian with MinGW-w64 (posix threads: the C++
# standard library's threads and mutexes need them).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=<Qt for Windows> -DQT_HOST_PATH=/usr
#
# Qt's host tools (moc, rcc, uic) come from the build machine's own Qt of the same version
# (QT_HOST_PATH). Libraries, headers and CMake packages are looked up only in the MinGW
# sysroot and in the prefixes given in CMAKE_PREFIX_PATH; programs only on the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(BJ_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BJ_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BJ_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BJ_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${BJ_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${BJ_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_STRIP ${BJ_MINGW_TRIPLET}-strip CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${BJ_MINGW_TRIPLET}-objdump CACHE FILEPATH "")

# The prefixes of CMAKE_PREFIX_PATH are roots of their own, so that a Qt unpacked anywhere
# is found as it is instead of being looked for inside the sysroot.
set(CMAKE_FIND_ROOT_PATH /usr/${BJ_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
