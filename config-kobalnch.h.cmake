// The program's version and homepage address, set at configure time (written by CMake from
// config-kobalnch.h.cmake; do not edit the generated copy).
#pragma once

#define KOBALNCH_VERSION "@PROJECT_VERSION@"
#define KOBALNCH_HOMEPAGE "@KOBALNCH_HOMEPAGE@"
