# Cross-compiles for 64-bit Windows with mingw-w64's posix thread model, whose C++ library has
# std::thread and std::mutex: the toolchain of Qt for Windows and of the whole program built
# against it (scripts/build-windows.sh). The run times stay DLLs, shared with Qt's own.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)

set(CMAKE_C_COMPILER ${KOBALNCH_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOBALNCH_MINGW_PREFIX}-g++-posix)
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
