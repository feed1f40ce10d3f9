# SPDX-License-Identifier: GPL-3.0-or-later
# announcer_engine_module(target output-name): makes target a run-time loaded
# engine module named output-name, built beside the program (so the program
# finds it in the build tree as it does when installed). Only the symbols the
# module's own sources export are visible; the static libraries of ours that
# it holds stay private to it.
function(announcer_engine_module target name)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${ANNOUNCER_BUILT_PROGRAM_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(NOT WIN32)
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
    # Every symbol resolved at link time, except in the sanitizer build, where
    # the sanitizers' run-time lives in the program and a module leaves its
    # calls into it to the loader.
    if(NOT ANNOUNCER_SANITIZE)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  endif()
endfunction()
