# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's build flags, as dpkg-buildflags gives them with every hardening
# feature on (DEB_BUILD_MAINT_OPTIONS=hardening=+all unless the environment
# says otherwise): fortified functions, the stack protector, format checks,
# full RELRO with BIND_NOW, and PIE. Every build takes them but the sanitizer
# build, whose instrumentation they would only get in the way of. The
# optimisation level and debug information stay the build type's, so a Debug
# build stays one (and leaves out _FORTIFY_SOURCE, which needs optimisation).
# Off with -DANNOUNCER_DEBIAN_BUILDFLAGS=OFF, and where dpkg-buildflags is
# missing (a machine that is not Debian's). tests/packaging reads the flags
# back from the built program and modules.
option(ANNOUNCER_DEBIAN_BUILDFLAGS "Build with Debian's build and hardening flags (dpkg-buildflags)" ON)
if(ANNOUNCER_SANITIZE OR NOT ANNOUNCER_DEBIAN_BUILDFLAGS)
  return()
endif()
find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS_EXECUTABLE)
  message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
  return()
endif()

set(maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
if(maint_options STREQUAL "")
  set(maint_options "hardening=+all")
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}"
            ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${result})")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-O|^-g")
  set(debian_${kind} ${flags})
endforeach()

foreach(flag IN LISTS debian_CPPFLAGS debian_CXXFLAGS)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${flag}>")
  else()
    add_compile_options("${flag}")
  endif()
endforeach()
add_link_options(${debian_LDFLAGS})
# The program is linked as PIE, whatever the compiler's default.
include(CheckPIESupported)
check_pie_supported()
message(STATUS "Debian build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} ${debian_LDFLAGS}")
