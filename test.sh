#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and its tests (installing what is missing), checks the
# formatting of the sources, their licence lines and the naming and complexity
# of the lines a change touches (tools/check-tidy.sh), and runs every test with
# ctest; then builds the sanitizer tree (build-asan/) and runs every test
# again there, the fuzz targets with it. Exits non-zero on any failure.
# Arguments go to both ctest runs; ANNOUNCER_SANITIZE=0 skips the sanitizer
# tree.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/setup.sh"
status=0
"$root/tools/check-format.sh" || status=1
"$root/tools/spdx-headers.sh" --check || status=1
"$root/tools/check-tidy.sh" || status=1
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)" "$@" || status=1
if [[ "${ANNOUNCER_SANITIZE:-1}" != 0 ]]; then
  echo "== The sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer)"
  "$root/tools/setup-sanitized.sh"
  ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$(nproc)" "$@" || status=1
fi
exit "$status"
