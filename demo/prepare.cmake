# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out the demo program folder DEMO_DIR, wherever it is: copies the demo
# files and the clips of CLIPS_DIR that are not there yet (the program writes
# timer.ini and the user may change the rest, so nothing there is replaced),
# and fills in the *.in templates with the folder's own path, so that the
# schedule plays the folder's own clips and not those of the folder it was
# laid out from.
# Usage: cmake -DSOURCE_DIR=<demo sources> -DDEMO_DIR=... [-DCLIPS_DIR=...] -P prepare.cmake
if(NOT SOURCE_DIR OR NOT DEMO_DIR)
  message(FATAL_ERROR "prepare.cmake: SOURCE_DIR and DEMO_DIR must be set")
endif()
# Relative folders are taken from the current folder.
foreach(var IN ITEMS SOURCE_DIR DEMO_DIR CLIPS_DIR)
  if(${var})
    get_filename_component(${var} "${${var}}" ABSOLUTE)
  endif()
endforeach()

function(copy_missing from)
  file(GLOB_RECURSE files RELATIVE "${from}" "${from}/*")
  foreach(rel IN LISTS files)
    if(rel MATCHES "(^|/)CMakeLists\\.txt$" OR rel MATCHES "\\.cmake$")
      continue()
    endif()
    set(dest "${DEMO_DIR}/${rel}")
    if(rel MATCHES "\\.in$")
      string(REGEX REPLACE "\\.in$" "" dest "${dest}")
      if(NOT EXISTS "${dest}")
        configure_file("${from}/${rel}" "${dest}" @ONLY)
      endif()
    elseif(NOT EXISTS "${dest}")
      get_filename_component(dir "${dest}" DIRECTORY)
      file(MAKE_DIRECTORY "${dir}")
      file(COPY_FILE "${from}/${rel}" "${dest}")
    endif()
  endforeach()
endfunction()

copy_missing("${SOURCE_DIR}")
if(CLIPS_DIR)
  copy_missing("${CLIPS_DIR}")
endif()
file(MAKE_DIRECTORY "${DEMO_DIR}/tool/自定义")
