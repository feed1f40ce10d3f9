#!/usr/bin/env bash
# Builds the program and its tests (installing what is missing), checks the
# formatting of the sources and runs every test with ctest; exits non-zero on
# any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/setup.sh"
status=0
"$root/tools/check-format.sh" || status=1
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)" "$@" || status=1
exit "$status"
