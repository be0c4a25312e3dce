# kobalnch_config: the build rules every library, program and test of the project shares.
# Linking it gives the warnings (errors with KOBALNCH_WERROR), the sanitizers of
# KOBALNCH_SANITIZE, and the include directory that headers are named from
# (#include "launch/command_line.h").
add_library(kobalnch_config INTERFACE)
target_include_directories(kobalnch_config INTERFACE ${PROJECT_SOURCE_DIR})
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

if(KOBALNCH_SANITIZE)
  target_compile_options(kobalnch_config INTERFACE
    -fsanitize=${KOBALNCH_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(kobalnch_config INTERFACE -fsanitize=${KOBALNCH_SANITIZE})
endif()

if(KOBALNCH_FUZZ)
  # Everything but the fuzz target's own entry is instrumented; the target adds -fsanitize=fuzzer.
  target_compile_options(kobalnch_config INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  target_link_options(kobalnch_config INTERFACE -fsanitize=address,undefined)
endif()
