# Installs the manual page written for the install under way, so that it names that install's
# paths: /usr for the .deb, /usr/local for `sudo cmake --install`, ~/.local for a home install.
# Run by `cmake --install` and by CPack (see CMakeLists.txt beside this file), which set
#   KOBALNCH_MANUAL_TEMPLATE  the page with the version and homepage filled in and
#                             @KOBALNCH_DATADIR@ still to fill in;
#   KOBALNCH_MANUAL_WORK      a folder of the build to write the page in (in a folder of each
#                             install's own, since a package may be made during another install);
#   KOBALNCH_DATADIR, KOBALNCH_MANDIR  GNUInstallDirs' folders, relative to the prefix or not;
#   KOBALNCH_GZIP             the gzip program.

function(kobalnch_under_prefix out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

kobalnch_under_prefix(KOBALNCH_DATADIR "${KOBALNCH_DATADIR}")
kobalnch_under_prefix(mandir "${KOBALNCH_MANDIR}")
string(RANDOM LENGTH 12 install_id)
set(work "${KOBALNCH_MANUAL_WORK}/manual-install-${install_id}")
configure_file("${KOBALNCH_MANUAL_TEMPLATE}" "${work}/kobalnch.1" @ONLY)
# Compressed as manual pages are installed, without a time stamp in the archive.
execute_process(
  COMMAND "${KOBALNCH_GZIP}" -9n
  INPUT_FILE "${work}/kobalnch.1"
  OUTPUT_FILE "${work}/kobalnch.1.gz"
  ERROR_VARIABLE gzip_error
  RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "Compressing the manual page failed: ${gzip_result} ${gzip_error}")
endif()
file(INSTALL "${work}/kobalnch.1.gz" DESTINATION "${mandir}/man1")
file(REMOVE_RECURSE "${work}")
