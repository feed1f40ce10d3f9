# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it makes the Debian package (CPACK_PROJECT_CONFIG_FILE):
# adds the shared libraries the built binaries link to the package's
# dependencies, as dpkg-shlibdeps computes them from the libraries' symbols
# files (so versioned to the oldest release that has every symbol used).
# The binaries listed for Depends give Depends, those for Recommends give
# Recommends; the hand-written entries of packaging/CMakeLists.txt follow.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
include("${CPACK_ANNOUNCER_SHLIBDEPS_FILES}")

# dpkg-shlibdeps wants to be run in a source package: an empty
# debian/control is enough, in a folder of this run's own (two cpack runs
# may make packages of the same build at once).
string(RANDOM LENGTH 12 run)
set(scratch "${ANNOUNCER_SHLIBDEPS_WORK}-${run}")
file(MAKE_DIRECTORY "${scratch}/debian")
file(WRITE "${scratch}/debian/control" "")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C dpkg-shlibdeps -O
          -dDepends ${ANNOUNCER_SHLIBDEPS_DEPENDS} -dRecommends ${ANNOUNCER_SHLIBDEPS_RECOMMENDS}
  WORKING_DIRECTORY "${scratch}"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
file(REMOVE_RECURSE "${scratch}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${errors}")
endif()
string(REPLACE "\n" ";" output "${output}")
foreach(field Depends Recommends)
  set(found "")
  foreach(line IN LISTS output)
    if(line MATCHES "^shlibs:${field}=(.+)$")
      set(found "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(found STREQUAL "")
    message(FATAL_ERROR "dpkg-shlibdeps gave no ${field}: ${output}")
  endif()
  string(TOUPPER "${field}" upper)
  if(CPACK_DEBIAN_PACKAGE_${upper})
    set(CPACK_DEBIAN_PACKAGE_${upper} "${found}, ${CPACK_DEBIAN_PACKAGE_${upper}}")
  else()
    set(CPACK_DEBIAN_PACKAGE_${upper} "${found}")
  endif()
endforeach()
