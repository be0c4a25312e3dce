# Installing and packaging: the licence, the Debian copyright file and changelog, and CPack's
# .deb (`cpack -G DEB` in the build folder). Included by the top-level CMakeLists.txt.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME kobalnch)
set(CPACK_PACKAGE_VENDOR "The kobalnch developers")
set(CPACK_PACKAGE_CONTACT "${KOBALNCH_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front end for the PC Engine emulator Ko-Ba!")
# (The package's Homepage field only where one is set: cmake/package_identity.cmake.)
if(NOT KOBALNCH_HOMEPAGE STREQUAL "")
  set(CPACK_PACKAGE_HOMEPAGE_URL "${KOBALNCH_HOMEPAGE}")
endif()
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# Emulators and their front ends: the section of programs for other systems (a package in
# "games" would have to install into /usr/games).
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A sans-serif of Arial's widths, which the forms' captions were laid out in (the libraries come
# from dpkg-shlibdeps, added to this).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The synopsis is the summary above; this is the description below it, which CPack indents.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A small, fast window for the command-line console emulator Ko-Ba!: pick a
cartridge image, a CD image or a system card in the built-in drive, folder
and file browser, set the emulator's options with check boxes and radio
buttons, and press Run. The command line is shown in the Command box, saved
as the batch file go.Bat beside the game, and run by the shell.")

# Where a package keeps its licence and changelog: share/doc/kobalnch/copyright (the licence in
# the Debian copyright format) and changelog.Debian.gz, compressed without a time stamp.
set(kobalnch_docdir ${CMAKE_INSTALL_DATADIR}/doc/kobalnch)
set(KOBALNCH_COPYRIGHT_SOURCE "")
if(NOT KOBALNCH_HOMEPAGE STREQUAL "")
  set(KOBALNCH_COPYRIGHT_SOURCE "\nSource: ${KOBALNCH_HOMEPAGE}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
               @ONLY)
find_program(KOBALNCH_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND ${KOBALNCH_GZIP} -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  COMMENT "Compressing the changelog"
  VERBATIM
)
add_custom_target(kobalnch_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${kobalnch_docdir})

# The last step of every install: the desktop caches of a live prefix are refreshed, so that
# "Open With" offers the program at once.
install(CODE "
  set(KOBALNCH_DATADIR [[${CMAKE_INSTALL_DATADIR}]])
  include([[${PROJECT_SOURCE_DIR}/resources/refresh_desktop_caches.cmake]])
")

# `cmake --build build --target uninstall` removes the last install again (packaging/uninstall.cmake).
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DKOBALNCH_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DKOBALNCH_SOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing the files of the last install and refreshing its desktop caches"
  VERBATIM
)

include(CPack)
