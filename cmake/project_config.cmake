# kobalnch_config: the build rules every library, program and test of the project shares.
# Linking it gives the warnings (errors with KOBALNCH_WERROR), the sanitizers of
# KOBALNCH_SANITIZE, and the include directory that headers are named from
# (#include "launch/command_line.h").
add_library(kobalnch_config INTERFACE)
# The generated config-kobalnch.h (version and homepage) lies in the build folder.
target_include_directories(kobalnch_config INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
# The program's text from outside is decoded on purpose (QString::fromUtf8, QLatin1String), never
# by default. Tests (KOBALNCH_TEST set on the target) keep plain literals, so their tables read
# as the texts they check.
target_compile_definitions(kobalnch_config INTERFACE
  $<$<NOT:$<BOOL:$<TARGET_PROPERTY:KOBALNCH_TEST>>>:QT_NO_CAST_FROM_ASCII>)

if(MSVC)
  target_compile_options(kobalnch_config INTERFACE /W4 $<$<BOOL:${KOBALNCH_WERROR}>:/WX>)
else()
  target_compile_options(kobalnch_config INTERFACE
    -Wall -Wextra -pedantic -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Wcast-qual
    $<$<BOOL:${KOBALNCH_WERROR}>:-Werror>)
endif()

# Optimised builds carry the usual hardening: checked string and memory functions, stack
# protection, a position-independent program, and relocations read-only once loaded. (ELF
# systems; the Windows cross build of the launch part keeps its linker's defaults.)
if(NOT WIN32 AND NOT KOBALNCH_FUZZ)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  set(kobalnch_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  target_compile_options(kobalnch_config INTERFACE -fstack-protector-strong
    "$<${kobalnch_optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  target_link_options(kobalnch_config INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
# The installed program finds its libraries where the system keeps them; it needs no RUNPATH.
set(CMAKE_SKIP_INSTALL_RPATH ON)

if(KOBALNCH_SANITIZE)
  target_compile_options(kobalnch_config INTERFACE
    -fsanitize=${KOBALNCH_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(kobalnch_config INTERFACE -fsanitize=${KOBALNCH_SANITIZE})
endif()

if(KOBALNCH_FUZZ)
  # Everything but the fuzz targets' own entries is instrumented; each target adds -fsanitize=fuzzer.
  target_compile_options(kobalnch_config INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  target_link_options(kobalnch_config INTERFACE -fsanitize=address,undefined)
endif()
