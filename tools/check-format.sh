#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a tracked C++ file differs from what clang-format 14 makes of it
# under the root .clang-format. Other clang-format versions format differently,
# so only 14 (Debian 12's) is used. With --fix, formats the files in place.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null &&
     [[ "$("$candidate" --version)" == *"version 14."* ]]; then
    formatter="$candidate"
    break
  fi
done
if [[ -z "$formatter" ]]; then
  echo "check-format: clang-format 14 is not installed (Debian package clang-format)" >&2
  exit 2
fi

mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
if [[ "${1:-}" == "--fix" ]]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
if ! "$formatter" --dry-run --Werror "${files[@]}"; then
  echo "check-format: the files above drift from .clang-format; run tools/check-format.sh --fix" >&2
  exit 1
fi
