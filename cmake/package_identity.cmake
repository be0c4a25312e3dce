# Who the program and its package say they are: the homepage (none unless given), the software
# centre's id and the package's maintainer. Nothing is made up: without a homepage no file names
# one, and the id and the maintainer are those of the build, named at configure time so that a
# packager sees them and sets them:
#   -DKOBALNCH_HOMEPAGE=https://...        the About box, the manual page, the metainfo, the .deb
#   -DKOBALNCH_APP_ID=tld.domain.kobalnch  the metainfo's reverse-DNS id
#   -DKOBALNCH_PACKAGE_CONTACT="Name <mail address>"  the .deb's maintainer
# Included by the top-level CMakeLists.txt.

# A build folder configured by an earlier version still holds its placeholders: they go.
foreach(placeholder "KOBALNCH_HOMEPAGE=https://example.org/kobalnch"
                    "KOBALNCH_APP_ID=org.example.kobalnch"
                    "KOBALNCH_PACKAGE_CONTACT=The kobalnch developers <kobalnch@example.org>")
  string(REGEX MATCH "^[A-Z_]+" variable "${placeholder}")
  string(REGEX REPLACE "^[A-Z_]+=" "" value "${placeholder}")
  if("${${variable}}" STREQUAL value)
    unset(${variable} CACHE)
  endif()
endforeach()

set(KOBALNCH_HOMEPAGE "" CACHE STRING
    "The homepage address that the About box, the man page, the metainfo and the .deb show (none if empty)")

# The id: the homepage's host read backwards and the program's name (https://ann.github.io/x gives
# io.github.ann.kobalnch); without a homepage, one that says it names a local build.
set(kobalnch_default_app_id "local.build.kobalnch")
if(KOBALNCH_HOMEPAGE MATCHES "^[a-zA-Z]+://([^/:]+)")
  string(TOLOWER "${CMAKE_MATCH_1}" kobalnch_host)
  string(REPLACE "-" "_" kobalnch_host "${kobalnch_host}")
  string(REPLACE "." ";" kobalnch_host_parts "${kobalnch_host}")
  list(REMOVE_ITEM kobalnch_host_parts www)
  list(REVERSE kobalnch_host_parts)
  list(APPEND kobalnch_host_parts kobalnch)
  list(JOIN kobalnch_host_parts "." kobalnch_default_app_id)
endif()
# (A value that is only the default of an earlier configuring follows the homepage set since.)
if(DEFINED KOBALNCH_APP_ID_DEFAULT AND KOBALNCH_APP_ID STREQUAL KOBALNCH_APP_ID_DEFAULT)
  unset(KOBALNCH_APP_ID CACHE)
endif()
set(KOBALNCH_APP_ID "${kobalnch_default_app_id}" CACHE STRING
    "The reverse-DNS id of the software centre's listing (matching the homepage's domain)")
set(KOBALNCH_APP_ID_DEFAULT "${kobalnch_default_app_id}" CACHE INTERNAL "")

# The maintainer: as Debian's own tools take it (DEBFULLNAME and DEBEMAIL), else the author that
# git knows for this checkout, else the user who builds, at this machine (no mail address that
# a package archive takes: set one to publish the package).
set(kobalnch_contact_from "DEBFULLNAME and DEBEMAIL")
set(kobalnch_name "$ENV{DEBFULLNAME}")
set(kobalnch_mail "$ENV{DEBEMAIL}")
find_program(KOBALNCH_GIT git)
mark_as_advanced(KOBALNCH_GIT)
if(kobalnch_mail STREQUAL "" AND KOBALNCH_GIT)
  set(kobalnch_contact_from "git's user.name and user.email")
  foreach(part name mail)
    set(key user.${part})
    if(part STREQUAL "mail")
      set(key user.email)
    endif()
    execute_process(COMMAND ${KOBALNCH_GIT} -C ${PROJECT_SOURCE_DIR} config ${key}
                    OUTPUT_VARIABLE kobalnch_${part} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endforeach()
endif()
if(kobalnch_mail STREQUAL "")
  set(kobalnch_contact_from "this machine")
  set(kobalnch_user "$ENV{USER}")
  foreach(variable LOGNAME USERNAME)
    if(kobalnch_user STREQUAL "")
      set(kobalnch_user "$ENV{${variable}}")
    endif()
  endforeach()
  find_program(KOBALNCH_ID id)
  mark_as_advanced(KOBALNCH_ID)
  if(kobalnch_user STREQUAL "" AND KOBALNCH_ID)
    execute_process(COMMAND ${KOBALNCH_ID} -un OUTPUT_VARIABLE kobalnch_user
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(kobalnch_user STREQUAL "")
    set(kobalnch_user "kobalnch")
  endif()
  cmake_host_system_information(RESULT kobalnch_fqdn QUERY FQDN)
  set(kobalnch_mail "${kobalnch_user}@${kobalnch_fqdn}")
endif()
if(kobalnch_name STREQUAL "")
  string(REGEX REPLACE "@.*" "" kobalnch_name "${kobalnch_mail}")
endif()
set(kobalnch_default_contact "${kobalnch_name} <${kobalnch_mail}>")
if(DEFINED KOBALNCH_PACKAGE_CONTACT_DEFAULT
   AND KOBALNCH_PACKAGE_CONTACT STREQUAL KOBALNCH_PACKAGE_CONTACT_DEFAULT)
  unset(KOBALNCH_PACKAGE_CONTACT CACHE)
endif()
set(KOBALNCH_PACKAGE_CONTACT "${kobalnch_default_contact}" CACHE STRING
    "The package's maintainer, as name and mail address")
set(KOBALNCH_PACKAGE_CONTACT_DEFAULT "${kobalnch_default_contact}" CACHE INTERNAL "")
if(NOT KOBALNCH_PACKAGE_CONTACT STREQUAL kobalnch_default_contact)
  set(kobalnch_contact_from "KOBALNCH_PACKAGE_CONTACT")
endif()
# Where the maintainer came from, for the package's checks: a maintainer of "this machine" has
# no address that a package archive would take.
set(KOBALNCH_PACKAGE_CONTACT_FROM "${kobalnch_contact_from}" CACHE INTERNAL "")

if(KOBALNCH_HOMEPAGE STREQUAL "")
  set(kobalnch_homepage_said "none (KOBALNCH_HOMEPAGE)")
else()
  set(kobalnch_homepage_said "${KOBALNCH_HOMEPAGE} (KOBALNCH_HOMEPAGE)")
endif()
message(STATUS "kobalnch's identity: homepage ${kobalnch_homepage_said}; software centre id "
               "${KOBALNCH_APP_ID} (KOBALNCH_APP_ID); package maintainer "
               "${KOBALNCH_PACKAGE_CONTACT} (KOBALNCH_PACKAGE_CONTACT, from ${kobalnch_contact_from})")
