# `cmake --build build --target uninstall`: removes what the last `cmake --install` from this
# build folder installed, as its install manifest lists it, then refreshes the desktop caches of
# that install's prefix (resources/refresh_desktop_caches.cmake), so that no file manager goes on
# offering the program under "Open With". Run by the uninstall target of packaging.cmake, which
# sets KOBALNCH_MANIFEST (build/install_manifest.txt) and KOBALNCH_SOURCE_DIR.

if(NOT EXISTS "${KOBALNCH_MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${KOBALNCH_MANIFEST} is written by cmake --install")
endif()
file(STRINGS "${KOBALNCH_MANIFEST}" installed)

set(datadir "")
foreach(file IN LISTS installed)
  if(file MATCHES "^(.*)/applications/kobalnch\\.desktop$")
    set(datadir "${CMAKE_MATCH_1}")
  endif()
  if(NOT EXISTS "${file}" AND NOT IS_SYMLINK "${file}")
    message(STATUS "Already gone: ${file}")
    continue()
  endif()
  file(REMOVE "${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(FATAL_ERROR "Cannot remove ${file}")
  endif()
  message(STATUS "Removed: ${file}")
  # The program's own folders (share/doc/kobalnch) go with their last file.
  get_filename_component(folder "${file}" DIRECTORY)
  get_filename_component(folder_name "${folder}" NAME)
  file(GLOB left "${folder}/*")
  if(folder_name STREQUAL "kobalnch" AND left STREQUAL "")
    file(REMOVE_RECURSE "${folder}")
    message(STATUS "Removed: ${folder}")
  endif()
endforeach()

if(NOT datadir STREQUAL "")
  set(KOBALNCH_DATADIR "${datadir}")
  include("${KOBALNCH_SOURCE_DIR}/resources/refresh_desktop_caches.cmake")
endif()
