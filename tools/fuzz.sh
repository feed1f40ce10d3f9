#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the fuzz targets of the sanitizer tree for longer than the test
# command does: each for SECONDS (default 600), one after the other, on a
# copy of its corpus (tests/fuzz/corpus/<target>) grown in
# build-asan/tests/fuzz/found/<target>. An input that breaks a target is saved
# there as found/<target>-crash-... (or -leak-, -timeout-); add it to the
# target's corpus as a regression case once its fault is fixed.
# Usage: tools/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(fuzz_inifile fuzz_timetext fuzz_catalogue fuzz_paths fuzz_requests)
fi
"$root/tools/setup-sanitized.sh"
fuzz="$root/build-asan/tests/fuzz"
suppressions="$root/tools/lsan-suppressions.txt"
status=0
for target in "${targets[@]}"; do
  found="$fuzz/found/$target"
  mkdir -p "$found"
  dict=()
  case "$target" in
    fuzz_inifile | fuzz_catalogue) dict=(-dict="$root/tests/fuzz/inifile.dict") ;;
    fuzz_requests) dict=(-dict="$root/tests/fuzz/requests.dict") ;;
  esac
  echo "== $target for $seconds s"
  LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$fuzz/$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$found-" "${dict[@]}" "$found" "$root/tests/fuzz/corpus/$target" ||
    status=1
done
exit "$status"
