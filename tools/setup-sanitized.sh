#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the sanitizer tree build-asan/: everything built by
# clang with AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz
# targets added, the benchmarks left out. Expects the packages that
# tools/setup.sh installs. Idempotent and quick when nothing changed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-asan"

if [[ ! -f "$build/build.ninja" ]]; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  # -O1 and line tables only: the sanitizers' usual trade of build time for
  # run time, with file and line in every report.
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DANNOUNCER_SANITIZE=ON -DANNOUNCER_BUILD_BENCH=OFF
fi
cmake --build "$build" --parallel "$(nproc)"
