# SPDX-License-Identifier: GPL-3.0-or-later
# The sanitizer build (ANNOUNCER_SANITIZE, clang only): everything of ours is
# built with AddressSanitizer and UndefinedBehaviorSanitizer, and with the
# coverage that libFuzzer steers by, so the fuzz targets (tests/fuzz) build
# in the same tree. Any finding ends the process with an error, which fails
# the test that met it. Sets, for the tests:
#   ANNOUNCER_TEST_ENVIRONMENT  the sanitizers' options (a list of NAME=value)
#   ANNOUNCER_TIMEOUT_SCALE     how much longer a test may take than usual

set(ANNOUNCER_TEST_ENVIRONMENT "")
set(ANNOUNCER_TIMEOUT_SCALE 1)
if(NOT ANNOUNCER_SANITIZE)
  return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ANNOUNCER_SANITIZE needs clang (libFuzzer comes with it): "
                      "configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(ANNOUNCER_SANITIZER_FLAGS
    -fsanitize=address,undefined
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
add_compile_options(${ANNOUNCER_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link)
add_link_options(${ANNOUNCER_SANITIZER_FLAGS})

# Leaks of the system libraries the program loads (D-Bus, fontconfig, the GL
# stack...) are listed with the library they belong to; none of ours is.
set(ANNOUNCER_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tools/lsan-suppressions.txt)
set(ANNOUNCER_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0"
    "LSAN_OPTIONS=suppressions=${ANNOUNCER_LSAN_SUPPRESSIONS}:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
set(ANNOUNCER_TIMEOUT_SCALE 3)
