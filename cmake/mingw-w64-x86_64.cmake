# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (packages g++-mingw-w64-x86-64,
# mingw-w64): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DKOBALNCH_QT_FREE=ON
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KOBALNCH_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KOBALNCH_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${KOBALNCH_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${KOBALNCH_MINGW_PREFIX}-windres)

# Libraries and headers come from the mingw tree only; programs (ninja, the shell) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KOBALNCH_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ and GCC run times linked in, so that a program runs without the compiler's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
