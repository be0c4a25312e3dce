# After an install into a live prefix (system-wide or ~/.local), refreshes the caches through
# which file managers offer the program under "Open With": GLib reads the applications folder's
# mimeinfo.cache only, never the entries themselves. The last step of every install (see
# packaging/packaging.cmake), which sets KOBALNCH_DATADIR (GNUInstallDirs' folder).
#
# Nothing is refreshed while staging for a package (DESTDIR set, as CPack sets it for the .deb):
# the package's own triggers refresh the caches where it is installed. A cache whose tool is
# missing is left as it is; a tool that fails is reported, and the install stands.

if(NOT "$ENV{DESTDIR}" STREQUAL "")
  message(STATUS "Staging into DESTDIR: the desktop caches are left to the package")
  return()
endif()
if(IS_ABSOLUTE "${KOBALNCH_DATADIR}")
  set(datadir "${KOBALNCH_DATADIR}")
else()
  set(datadir "${CMAKE_INSTALL_PREFIX}/${KOBALNCH_DATADIR}")
endif()

# Runs TOOL on FOLDER if the tool is there; says what came of it.
function(kobalnch_refresh tool folder)
  find_program(program "${tool}")
  if(NOT program)
    message(STATUS "Not refreshed (${tool} not found): ${folder}")
    return()
  endif()
  execute_process(COMMAND "${program}" "${folder}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    message(STATUS "Refreshed: ${folder}")
  else()
    message(WARNING "${tool} ${folder} failed (${result}): ${output}")
  endif()
endfunction()

kobalnch_refresh(update-desktop-database "${datadir}/applications")
# The prefix's own MIME database, where it has one to build from.
if(IS_DIRECTORY "${datadir}/mime/packages")
  kobalnch_refresh(update-mime-database "${datadir}/mime")
endif()
