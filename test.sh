#!/usr/bin/env bash
# Builds the program and its tests (installing what is missing) and runs every
# test with ctest; exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/setup.sh"
exec ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)" "$@"
